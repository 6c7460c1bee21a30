#!/usr/bin/env bash
# The README's run command on a build folder of its own: it must build the program and start it
# (asked for its version, so no window stays open), and build neither the tests nor the
# benchmarks, which the test command builds.
# Usage: run_script.sh SOURCE_DIR
set -euo pipefail
source_dir="$1"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
build="$work/build"

echo "== scripts/run.sh --version into $build"
env -u GRAPHIZE_CMAKE_ARGS -u GRAPHIZE_BUILD_TARGET GRAPHIZE_BUILD_DIR="$build" \
    bash "$source_dir/scripts/run.sh" --version >"$work/run.log" 2>&1 || {
    cat "$work/run.log"
    echo "FAIL: the run command failed"
    exit 1
}
tail -n 1 "$work/run.log"

failures=0
tail -n 1 "$work/run.log" | grep -qE '^Graphize-Pro [0-9]+\.[0-9]+\.[0-9]+$' || {
    echo "FAIL: the program did not start and print its version"
    failures=$((failures + 1))
}
[ -x "$build/graphize-pro" ] || {
    echo "FAIL: no program in $build"
    failures=$((failures + 1))
}
extra="$(find "$build" -type f -executable \( -name 'test_*' -o -name 'bench_*' \) -printf '%P\n')"
if [ -n "$extra" ]; then
    echo "FAIL: the run command built more than the program:"
    echo "$extra"
    failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] || exit 1
echo "run command checks passed"
