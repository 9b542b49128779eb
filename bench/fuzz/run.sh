#!/usr/bin/env bash
# Builds the fuzz tree (clang; every library with coverage counters, AddressSanitizer and UBSan)
# and runs each fuzz target for a bounded time from its seeds, then prints the coverage it
# reached.
#   bench/fuzz/run.sh [seconds per target] [target ...]    (default 60 s, every target)
# Environment: BRENVO_FUZZ_TREE (default build/fuzz), BRENVO_JOBS (build jobs, default 8).
# Each target keeps what it found in <tree>/corpus/<target> between runs; a crash, leak or
# time-out leaves its input in <tree>/artifacts/<target>/ and fails the script.
set -uo pipefail
cd "$(dirname "$0")/../.."
ROOT=$(pwd)
SECONDS_PER=${1:-60}
shift || true
TREE=${BRENVO_FUZZ_TREE:-$ROOT/build/fuzz}
JOBS=${BRENVO_JOBS:-8}

die() { echo "fuzz: $*" >&2; exit 1; }
command -v clang++ >/dev/null || die "clang++ is missing (apt-get install clang libclang-rt-14-dev)"

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$TREE" -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=Debug \
  -DBRENVO_FUZZ=ON -DBRENVO_TESTS=OFF -DBRENVO_BENCH=OFF >/dev/null || die "cmake configure failed"

mapfile -t ALL < "$TREE/tests/fuzz/targets.txt"
TARGETS=("$@")
[ ${#TARGETS[@]} -gt 0 ] || TARGETS=("${ALL[@]}")
ninja -C "$TREE" -j"$JOBS" "${TARGETS[@]/%/_fuzz}" >/dev/null || die "build failed"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$ROOT/cmake/lsan.supp}
failed=0
printf '%-18s %10s %10s %10s %s\n' target edges features execs result
for t in "${TARGETS[@]}"; do
  corpus="$TREE/corpus/$t" artifacts="$TREE/artifacts/$t" log="$TREE/logs/$t.log"
  mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
  "$TREE/tests/fuzz/${t}_fuzz" -max_total_time="$SECONDS_PER" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" "$TREE/tests/fuzz/seeds/$t" >"$log" 2>&1
  rc=$?
  # The last status line of libFuzzer: "#N ... cov: E ft: F corp: ...".
  last=$(grep -E '^#[0-9]+' "$log" | tail -1)
  edges=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$last")
  features=$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<<"$last")
  execs=$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+).*/\1/p' "$log")
  result=ok
  if [ $rc -ne 0 ]; then result="FAILED (see $log)"; failed=1; fi
  printf '%-18s %10s %10s %10s %s\n' "$t" "${edges:-?}" "${features:-?}" "${execs:-?}" "$result"
done
exit $failed
