#!/usr/bin/env bash
# Installs what is missing, checks the formatting, then builds the test configuration once with
# clang: AddressSanitizer and UndefinedBehaviorSanitizer everywhere, libFuzzer's coverage in the
# readers of outside bytes, warnings as errors, the benchmarks compiled but not run. It runs every
# unit test (the fuzz targets' saved inputs among them) with the offscreen platform, then fuzzes
# each reader briefly. Stops at the first stage that fails.
set -uo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh || exit 1

jobs=$(nproc)

if ! git ls-files -z '*.cpp' '*.h' '*.c' | xargs -0 clang-format --dry-run --Werror; then
    echo "test.sh: files above are not formatted; run clang-format -i on them" >&2
    exit 1
fi

# A build folder made with another compiler cannot be switched to clang in place.
if [ -f build/test/CMakeCache.txt ] \
    && ! grep -q '^CMAKE_CXX_COMPILER:.*clang++$' build/test/CMakeCache.txt; then
    rm -rf build/test
fi
# Line tables are all the sanitizers' reports need, and much cheaper to build than full debug
# information; the large libraries compile a batch of files at a time.
cmake -S . -B build/test -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
      -DTESSALY_SANITIZE=ON -DTESSALY_FUZZ=ON -DTESSALY_UNITY_BUILD=ON -DTESSALY_WERROR=ON \
      -DTESSALY_BENCH=ON -DBUILD_TESTING=ON >/dev/null || exit 1
cmake --build build/test -j "$jobs" || exit 1
QT_QPA_PLATFORM=offscreen ctest --test-dir build/test --output-on-failure -j "$jobs" -L unit \
    || exit 1

if [ "${TESSALY_SKIP_FUZZ:-0}" != 1 ]; then
    QT_QPA_PLATFORM=offscreen ctest --test-dir build/test --output-on-failure -j "$jobs" -L fuzz \
        || exit 1
fi
exit 0
