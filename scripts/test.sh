#!/usr/bin/env bash
# Installs what is missing, checks the format, compiles the plain C++ cores for Windows,
# builds everything with warnings as errors, runs every test, builds the Debian package and
# runs it from a scratch root; then builds everything again with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test there too (arguments go to both ctest runs).
set -euo pipefail
cd "$(dirname "$0")/.."
# clang-format comes with the packages, so the format is checked once they are there.
bash scripts/deps.sh
bash scripts/check-format.sh

# The plain C++ cores must stay portable: they are compiled for Windows as well.
cmake -S tools/portable-check -B build-windows -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/MingwW64.cmake"
cmake --build build-windows

cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLIVEX_WERROR=ON
cmake --build build-test
(cd build-test && ctest --output-on-failure --timeout 600 --parallel 2 "$@")
bash scripts/check-package.sh build-test

# Memory faults, leaks and undefined behaviour in the programs and in every process the tests
# start; any report fails its test. No benchmarks: they measure nothing useful here.
cmake -S . -B build-test-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLIVEX_WERROR=ON \
    -DLIVEX_SANITIZE=ON -DLIVEX_BUILD_BENCH=OFF
cmake --build build-test-sanitize
(cd build-test-sanitize && ctest --output-on-failure --timeout 600 --parallel 2 "$@")
