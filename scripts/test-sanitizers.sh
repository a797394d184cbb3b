#!/usr/bin/env bash
# Builds the test programs with AddressSanitizer and UndefinedBehaviorSanitizer
# in a Debug build (Qt's inline assertions live) into build-asan/, and runs the
# suite there (the two longest tables a third of their rows, the clerk one seed
# a file: tests/CMakeLists.txt). Any sanitizer report, leak of ours or assertion fails it.
# Then checks that every source compiles on its own (scripts/check-includes.sh),
# which reads what this build and build/ compiled alone.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# clang compiles this build in about three quarters of GCC's time, with the
# same sanitizers; the program itself is GCC's.
cmake -S . -B build-asan -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_BUILD_TYPE=Debug -DORV_SANITIZE=ON -DCMAKE_UNITY_BUILD=ON >/dev/null
cmake --build build-asan -j"$(nproc)" --target orv_tests
export QT_QPA_PLATFORM=offscreen
source scripts/test-tmpdir.sh
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_init_order=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
(cd build-asan && ctest --output-on-failure -j"$(nproc)")
bash scripts/check-includes.sh
