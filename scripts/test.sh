#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
# A package installed here by hand would let this machine pass where a fresh one fails.
scripts/check-deps.sh build
export QT_QPA_PLATFORM=offscreen
# Every test sets its own time limit; this one stops any that does not, so that a hang fails
# by its name long before CI's limit ends the run without one.
ctest_timeout=900
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout "$ctest_timeout"

# The whole suite once more without the machine-code generator: compiled formulas then run on
# the interpreter, which must plot and agree with evaluate as the machine code does.
cmake -S . -B build-interp -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSURFLIX_MACHINE_CODE=OFF \
  -DSURFLIX_BUILD_BENCH=OFF >/dev/null
cmake --build build-interp --parallel "$(nproc)"
ctest --test-dir build-interp --output-on-failure --parallel "$(nproc)"

# The whole suite once more, built with AddressSanitizer (leaks checked at every exit) and
# UBSan. Qt is not instrumented; tests/lsan.supp names the leaks that are its libraries' own.
# CXXFLAGS also reaches the project that a test configures itself (the installed-package
# consumer), which links the same instrumented libraries.
export CXXFLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSURFLIX_EVALUATOR_ONLY=OFF \
  -DSURFLIX_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS="$CXXFLAGS" >/dev/null
cmake --build build-asan --parallel "$(nproc)"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)" --timeout "$ctest_timeout"
