#!/usr/bin/env bash
# Installs what is missing, builds the test configuration with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test with the offscreen platform, then builds the
# libFuzzer targets with clang and fuzzes each reader briefly. Exits with the tests' status.
set -uo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh || exit 1

jobs=$(nproc)
status=0

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSALY_SANITIZE=ON \
      -DBUILD_TESTING=ON >/dev/null || exit 1
cmake --build build/test -j "$jobs" || exit 1
QT_QPA_PLATFORM=offscreen ctest --test-dir build/test --output-on-failure -j "$jobs" -L unit \
    || status=1

if command -v clang++ >/dev/null 2>&1 && [ "${TESSALY_SKIP_FUZZ:-0}" != 1 ]; then
    CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTESSALY_FUZZ=ON -DBUILD_TESTING=ON >/dev/null || exit 1
    cmake --build build/fuzz -j "$jobs" --target fuzzers || exit 1
    QT_QPA_PLATFORM=offscreen ctest --test-dir build/fuzz --output-on-failure -j "$jobs" -L fuzz \
        || status=1
fi
exit $status
