#!/usr/bin/env bash
# Installs the Debian packages the build needs (only the missing ones), then configures and
# builds into build/ (or GRAPHIZE_BUILD_DIR, with the extra GRAPHIZE_CMAKE_ARGS). Extra package
# names given as arguments are installed too. GRAPHIZE_BUILD_TARGET names the one target to build
# (with what it needs); without it everything is built, the tests and benchmarks included.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libqt6svg6
    qt6-qpa-plugins libgraphicsmagick++1-dev libopencv-imgproc-dev libpoppler-qt6-dev libpng-dev
    libtiff-dev libjpeg-dev libsane-dev
    adwaita-icon-theme "$@")

bash "$root/scripts/install-packages.sh" "${packages[@]}"

build="${GRAPHIZE_BUILD_DIR:-$root/build}"
# The extra arguments are split on blanks on purpose: each is one -D option.
# shellcheck disable=SC2086
cmake -S "$root" -B "$build" -G Ninja ${GRAPHIZE_CMAKE_ARGS:-}
cmake --build "$build" --parallel ${GRAPHIZE_BUILD_TARGET:+--target "$GRAPHIZE_BUILD_TARGET"}
