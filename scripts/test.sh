#!/usr/bin/env bash
# Installs what is missing (with the test tools), builds, and runs the whole test suite.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh" xvfb xauth libxtst-dev libsane1 libbenchmark-dev \
    x11-utils openbox desktop-file-utils appstream dpkg-dev file man-db lintian
ctest --test-dir "$root/build" --output-on-failure --parallel "$(nproc)"
