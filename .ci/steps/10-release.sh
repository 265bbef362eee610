# The README's test command, warnings as errors.
set -euo pipefail
BUILD_DIR=build-ci ./build.sh test -DORVAT_WERROR=ON
