#!/usr/bin/env bash
# Installs what is missing, checks the format of the changed lines, builds with warnings as errors,
# runs 200 kill -9 rounds of the crash-safe files check, makes and checks the Debian packages (scripts/package.sh; as root also
# scripts/deb-install-check.sh) and runs every test. Then (unless TW_SANITIZE_TESTS=0) it builds a second configuration under
# the address and undefined-behaviour sanitizers (leak detection on; with clang also the fuzz targets)
# in build-sanitize/, runs every test again under it and fuzzes each target for 20 s.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# The C++ lines changed since the base in .ci/format-base are formatted (scripts/format-check.sh).
bash scripts/format-check.sh
# The Windows build and its proof under Wine (scripts/windows-test.sh) run beside the Linux steps,
# into build-windows/windows-test.log; their outcome is checked before this script ends. TW_WINDOWS_TESTS=0: not run.
windows_pid=""
if [ "${TW_WINDOWS_TESTS:-1}" = 1 ]; then
  mkdir -p build-windows
  bash scripts/windows-test.sh >build-windows/windows-test.log 2>&1 &
  windows_pid=$!
fi
trap '[ -z "$windows_pid" ] || kill "$windows_pid" 2>/dev/null || true' EXIT
windows_result() {
  [ -n "$windows_pid" ] || return 0
  local status=0
  wait "$windows_pid" || status=$?
  windows_pid=""
  grep "^windows-test: " build-windows/windows-test.log || true
  [ $status = 0 ] || { tail -n 40 build-windows/windows-test.log; echo "the Windows build or its Wine tests failed" >&2; exit 1; }
}
TW_CMAKE_ARGS="-DTW_WERROR=ON ${TW_CMAKE_ARGS:-}" bash scripts/build.sh
bash scripts/crashsafe.sh 200 build
# The Debian packages, built the Debian way and held to no lintian finding (build-deb/; the
# install_deb scenario checks them); as root also installed, run from the desktop entry and purged.
bash scripts/package.sh build-deb
if [ "$(id -u)" -eq 0 ]; then bash scripts/deb-install-check.sh build-deb; fi
(cd build && ctest --output-on-failure -j "$(nproc)" --timeout 600)
[ "${TW_SANITIZE_TESTS:-1}" = 1 ] || { windows_result; exit 0; }

# Any sanitizer finding ends the program with an error; leaks are reported except the deliberate
# whole-run objects listed, with their reasons, in the suppressions file.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fuzz=OFF
if command -v clang++ >/dev/null 2>&1; then
  export CC=clang CXX=clang++
  fuzz=ON
fi
BUILD_DIR=build-sanitize TW_CMAKE_ARGS="-DTW_SANITIZE=ON -DTW_FUZZ=$fuzz -DTW_BENCH=OFF ${TW_CMAKE_ARGS:-}" \
  bash scripts/build.sh
(cd build-sanitize && ctest --output-on-failure -j "$(nproc)" --timeout 1200)
if [ "$fuzz" = ON ]; then bash scripts/fuzz.sh all 20 build-sanitize; fi
windows_result
