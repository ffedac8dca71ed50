#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang, AddressSanitizer and UBSan into their own
# folder and runs each for SECONDS (default 60), at most JOBS at a time
# (default 1). Each starts from its seed corpus in tests/fuzz/corpus (the
# placement target also from ../shared/realworld) and keeps what it finds in
# the build folder. Fails when a target finds a crash; prints the executions.
# SECONDS "smoke" runs a fixed number of inputs from a fixed seed instead, so
# that the test command gives the same answer on every run.
#   scripts/fuzz.sh [-j JOBS] [SECONDS|smoke] [TARGET...]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=1
if [ "${1:-}" = "-j" ]; then jobs=$2; shift 2; fi
seconds=${1:-60}
shift || true
all=(placement config texture simlink registry shapefile)
targets=("${@:-${all[@]}}")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")

cxx=$(command -v clang++-14 || command -v clang++ || true)
cc=$(command -v clang-14 || command -v clang || true)
if [ -z "$cxx" ] || [ -z "$cc" ]; then
  echo "clang is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
build="${HX_FUZZ_BUILD_DIR:-$here/build-fuzz}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHX_FUZZ=ON -DBUILD_TESTING=OFF \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
if ! cmake --build "$build" --target hx_fuzz --parallel "${HX_JOBS:-$(nproc)}" >"$build/build.log" 2>&1; then
  grep -v '^\[' "$build/build.log" | tail -40 >&2
  exit 1
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen

run_one() {
  local t=$1 work="$build/fuzz/corpus/$t" found="$build/fuzz/findings/$t" log="$build/fuzz/$t.log"
  mkdir -p "$work" "$found"
  local seeds=("$here/tests/fuzz/corpus/$t")
  if [ "$t" = placement ] && [ -d "$here/../shared/realworld/placement" ]; then
    seeds+=("$here/../shared/realworld/placement")
  fi
  local length=(-max_total_time="$seconds")
  if [ "$seconds" = smoke ]; then
    # The placement target saves and reloads each input: far fewer per second.
    length=(-seed=1 -runs=$([ "$t" = placement ] && echo 600 || echo 20000))
    work=$(mktemp -d)
  fi
  local status=0
  "$build/fuzz/fuzz_$t" "$work" "${seeds[@]}" "${length[@]}" -timeout=20 -rss_limit_mb=2048 \
    -max_len=524288 -print_final_stats=1 -artifact_prefix="$found/" >"$log" 2>&1 || status=$?
  [ "$seconds" != smoke ] || rm -rf "$work"
  local execs
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ $status -eq 0 ]; then
    echo "$t: ${execs:-?} executions (${seconds}), nothing found"
  else
    echo "$t: FOUND a failure after ${execs:-?} executions (exit $status); see $log and $found" >&2
    tail -40 "$log" >&2
  fi
  return $status
}

failed=0
pids=()
for t in "${targets[@]}"; do
  run_one "$t" &
  pids+=($!)
  if [ ${#pids[@]} -ge "$jobs" ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do wait "$p" || failed=1; done
exit $failed
