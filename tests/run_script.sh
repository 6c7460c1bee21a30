#!/usr/bin/env bash
# The README's run command builds the program's target alone (the test command builds the tests
# and benchmarks) and starts the program it built, with the arguments given. cmake is replaced
# by a recorder on PATH, so the check costs no build: the real build is what the rest of the
# suite runs on.
# Usage: run_script.sh SOURCE_DIR
set -euo pipefail
source_dir="$1"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
build="$work/build"
mkdir -p "$work/bin"
cat >"$work/bin/cmake" <<'SHIM'
#!/usr/bin/env bash
# Records each call; a build leaves a stand-in program that prints what it was given.
printf '%s\n' "$*" >>"$RECORD"
if [ "$1" = "--build" ]; then
    mkdir -p "$2"
    printf '#!/bin/sh\necho "started with: $*"\n' >"$2/graphize-pro"
    chmod +x "$2/graphize-pro"
fi
SHIM
chmod +x "$work/bin/cmake"

output="$(env -u GRAPHIZE_CMAKE_ARGS -u GRAPHIZE_BUILD_TARGET PATH="$work/bin:$PATH" \
    RECORD="$work/calls" GRAPHIZE_BUILD_DIR="$build" \
    bash "$source_dir/scripts/run.sh" plot.png 2>&1)" || {
    echo "$output"
    echo "FAIL: the run command failed"
    exit 1
}

failures=0
builds="$(grep -c -- '^--build' "$work/calls" || true)"
[ "$builds" -eq 1 ] || {
    echo "FAIL: expected one build, got $builds:"
    cat "$work/calls"
    failures=$((failures + 1))
}
grep -qx -- "--build $build --parallel --target graphize-pro" "$work/calls" || {
    echo "FAIL: the build is not of the program's target alone:"
    cat "$work/calls"
    failures=$((failures + 1))
}
[ "$(tail -n 1 <<<"$output")" = "started with: plot.png" ] || {
    echo "FAIL: the program built in $build was not started with the arguments given:"
    echo "$output"
    failures=$((failures + 1))
}
[ "$failures" -eq 0 ] || exit 1
echo "run command checks passed"
