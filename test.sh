#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds the test configuration (warnings as
# errors, AddressSanitizer and UndefinedBehaviorSanitizer, the benchmarks compiled but not run),
# runs every test with the offscreen platform, then builds the libFuzzer targets with clang and
# fuzzes each reader briefly. Stops at the first stage that fails.
set -uo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh || exit 1

jobs=$(nproc)

if ! git ls-files -z '*.cpp' '*.h' '*.c' | xargs -0 clang-format --dry-run --Werror; then
    echo "test.sh: files above are not formatted; run clang-format -i on them" >&2
    exit 1
fi

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSALY_SANITIZE=ON \
      -DTESSALY_WERROR=ON -DTESSALY_BENCH=ON -DBUILD_TESTING=ON >/dev/null || exit 1
cmake --build build/test -j "$jobs" || exit 1
QT_QPA_PLATFORM=offscreen ctest --test-dir build/test --output-on-failure -j "$jobs" -L unit \
    || exit 1

if command -v clang++ >/dev/null 2>&1 && [ "${TESSALY_SKIP_FUZZ:-0}" != 1 ]; then
    CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTESSALY_FUZZ=ON -DBUILD_TESTING=ON >/dev/null || exit 1
    cmake --build build/fuzz -j "$jobs" --target fuzzers || exit 1
    QT_QPA_PLATFORM=offscreen ctest --test-dir build/fuzz --output-on-failure -j "$jobs" -L fuzz \
        || exit 1
fi
exit 0
