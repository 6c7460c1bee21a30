#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs them side by side, each for
# the given number of seconds (default 600), starting from its seed corpus. New inputs go to
# build-fuzz/corpus/<target>/, findings to build-fuzz/findings/<target>/, logs to
# build-fuzz/<target>.log. Installs clang and its fuzzer runtime when missing.
#   tests/fuzz/run_fuzzers.sh [seconds] [target ...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$root/build-fuzz"
seconds="${1:-600}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(ini_file number_parse picture_format image_load project_file pdf_page)

packages=(clang-14 libclang-rt-14-dev cmake ninja-build pkg-config qt6-base-dev
    qt6-base-dev-tools libgraphicsmagick++1-dev libopencv-imgproc-dev libpoppler-qt6-dev
    libpng-dev libtiff-dev)
bash "$root/scripts/install-packages.sh" "${packages[@]}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DGRAPHIZE_FUZZ=ON -DGRAPHIZE_BUILD_TESTS=OFF \
    -DGRAPHIZE_BUILD_BENCH=OFF
cmake --build "$build" --parallel --target "${targets[@]/#/fuzz_}"

# A failed allocation comes back as null, as it does without the sanitizer, so the imaging
# library's own out-of-memory handling is what runs.
export ASAN_OPTIONS="allocator_may_return_null=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
# Leaks that are not ours are named here, so that a real finding is what ends a run FAILED.
# Fontconfig keeps its configuration (read when Poppler looks for a font) until the process ends.
cat >"$build/lsan.supp" <<'EOF'
leak:libfontconfig.so
EOF
export LSAN_OPTIONS="suppressions=$build/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
pids=()
for target in "${targets[@]}"; do
    mkdir -p "$build/corpus/$target" "$build/findings/$target"
    "$build/tests/fuzz/fuzz_$target" "$build/corpus/$target" "$root/tests/fuzz/corpus/$target" \
        -max_total_time="$seconds" -timeout=60 -rss_limit_mb=4096 -malloc_limit_mb=4096 \
        -print_final_stats=1 -artifact_prefix="$build/findings/$target/" \
        >"$build/$target.log" 2>&1 &
    pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then
        result=ok
    else
        result=FAILED
        status=1
    fi
    log="$build/${targets[$i]}.log"
    echo "${targets[$i]}: $result; $(grep -E '^#[0-9]+.*(DONE|cov:)' "$log" | tail -1)"
    grep -E '^stat::number_of_executed_units' "$log" || true
done
exit $status
