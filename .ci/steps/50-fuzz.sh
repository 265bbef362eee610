# Fuzzing the readers of untrusted files (state chunk, design files, theme
# text, settings) with libFuzzer under AddressSanitizer and clang's
# UndefinedBehaviorSanitizer (which stops at the first finding), each for a
# bounded time from seed corpora that a small program of the same build writes.
set -euo pipefail
build=build-fuzz
seconds=${ORVAT_FUZZ_SECONDS:-20}
cmake -S tests/fuzz -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang
cmake --build "$build" -j "$(nproc)"
rm -rf "$build/corpus"
"$build/orvat_fuzz_seeds" "$build/corpus"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:abort_on_error=1
for target in state_chunk design_file theme settings; do
    echo "fuzzing $target for $seconds s"
    "$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 "$build/corpus/$target" 2>&1 | tail -n 12
done
