#!/usr/bin/env bash
# Installs what is missing, builds the program (not its tests and benchmarks), and starts
# Graphize-Pro with the arguments given.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
GRAPHIZE_BUILD_TARGET=graphize-pro bash "$root/scripts/setup.sh"
exec "${GRAPHIZE_BUILD_DIR:-$root/build}/graphize-pro" "$@"
