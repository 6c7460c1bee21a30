#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs the whole test suite there. The first memory error, leak or undefined
# behaviour fails the test that met it. Installs the Debian packages it needs when missing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-asan"

# -O1 with line tables only: instrumented code stays fast enough, reports still name the line,
# and the build takes half the time of a full debug build. Debug keeps Q_ASSERT active.
GRAPHIZE_BUILD_DIR="$build" \
    GRAPHIZE_CMAKE_ARGS="-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O1 -DGRAPHIZE_SANITIZE=ON -DGRAPHIZE_BUILD_BENCH=OFF" \
    bash "$root/scripts/setup.sh" xvfb xauth libxtst-dev libsane1

# LeakSanitizer stays on; what it reports that is not ours is named here. Under a real X server,
# Qt's D-Bus connection keeps a buffer the D-Bus library never frees. The scanner library's
# start-up keeps strings its own exit never frees (reached only through our thin wrappers), and
# its backends' reader threads (started by the backends, libsane-<name>.so) leave their buffers
# behind when a scan is cancelled. The program's own scan thread is not suppressed: what it
# leaks is ours and is reported.
cat >"$build/lsan.supp" <<'EOF'
leak:libdbus-1.so
leak:platform::SaneLibrary::
leak:platform::SaneDevice::
leak:libsane-
EOF

# xkbcommon hands strndup a buffer without a terminating zero while Qt connects to the X
# server; the copy stops at the length given, but the sanitizer's strndup wrapper reads on.
export ASAN_OPTIONS="intercept_strndup=0:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$build/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export QT_QPA_PLATFORM=offscreen
# A test that hangs fails instead of holding the run.
run_tests() {
    ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 300 "$@"
}
# The scanner tests last: the scanner backends are unloaded before the leak report, so there the
# allocation stacks are walked in full (fast_unwind_on_malloc=0, six times slower) to reach the
# wrapper that called in.
scanner_tests='^test_(twain_sane|scanner_commands)$'
run_tests -E "$scanner_tests"
ASAN_OPTIONS="fast_unwind_on_malloc=0:$ASAN_OPTIONS" run_tests -R "$scanner_tests"
