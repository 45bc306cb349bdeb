#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts Tessaly, passing on its
# arguments (an optional poster file to open).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build/release -j "$(nproc)"
exec build/release/app/tessaly "$@"
