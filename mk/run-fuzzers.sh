#!/usr/bin/env bash
# Runs the fuzzers of a fuzz build, JOBS at a time, each for SECONDS:
#   run-fuzzers.sh SECONDS JOBS FUZZ_BUILD NAME=MAX_LEN...
# First every crash input kept under fuzz/crashes/NAME is replayed. Then each fuzzer runs on
# its corpus and seeds (FUZZ_BUILD/corpus/NAME, FUZZ_BUILD/seeds/NAME; folders are absolute,
# as the entries that read files by name change the working directory). A crash, a
# sanitizer report, an input slower than 10 s (a hang) or one using more than 2 GB stops a
# fuzzer, and the run fails once the others have ended: its input is left in
# FUZZ_BUILD/crashes/NAME and its log's end is shown.
set -u
seconds=$1 jobs=$2 build=$(realpath "$3")
shift 3
mkdir -p "$build/logs"

for pair in "$@"; do
  name=${pair%%=*}
  kept=fuzz/crashes/$name
  if [ -d "$kept" ] && [ -n "$(ls -A "$kept")" ]; then
    echo "== fuzz_$name: replaying the crash inputs kept in $kept"
    "$build/fuzz_$name" "$PWD/$kept"/* > "$build/logs/$name-replay.log" 2>&1 ||
      { cat "$build/logs/$name-replay.log"; exit 1; }
  fi
done

# One fuzzer: its summary line, or its log's end and a failed status.
fuzz_one() {
  local name=$1 max_len=$2 log=$build/logs/$1.log start end runs cov
  mkdir -p "$build/corpus/$name" "$build/crashes/$name"
  start=$(date +%s.%N)
  if ! "$build/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -max_len="$max_len" -print_final_stats=1 -artifact_prefix="$build/crashes/$name/" \
       "$build/corpus/$name" "$build/seeds/$name" > "$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz_$name found a fault; its input is in $build/crashes/$name/"
    return 1
  fi
  end=$(date +%s.%N)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -n 1)
  printf 'fuzz_%-11s %10s executions in %5.1f s, %s, corpus %s inputs\n' "$name" "$runs" \
    "$(awk "BEGIN { print $end - $start }")" "$cov" "$(ls "$build/corpus/$name" | wc -l)"
}

echo "== the fuzzers, $jobs at a time, $seconds s each: $*"
failed=0
running=0
for pair in "$@"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  fuzz_one "${pair%%=*}" "${pair#*=}" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit "$failed"
