# Every C++ source follows the checked-in .clang-format.
set -euo pipefail
files=$(git ls-files '*.h' '*.hpp' '*.cpp' '*.cc' | grep -v -E '(^|/)(third_party|generated)/' || true)
[ -z "$files" ] && exit 0
echo "$files" | xargs clang-format --dry-run -Werror
