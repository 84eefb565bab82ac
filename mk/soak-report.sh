#!/bin/sh
# Judges a soak run from its standard error (written by a build with ORRERY_GL_CHECKS and
# ORRERY_REPORT_RSS): no GL error in any frame, and no growth of resident memory from the
# first sample at frame 1,000 to the last one. Usage: soak-report.sh STDERR-FILE STATUS
err=$1
status=$2
# Resident memory wanders by a few pages as allocators and the driver reuse their pools; a
# leak of even 64 bytes a frame shows as more than this over 19,000 frames.
tolerance_kb=${SOAK_TOLERANCE_KB:-1024}

errors=$(grep -c 'GL error' "$err")
echo "== soak: resident memory (kB) by frame"
grep 'resident' "$err" | awk '{ printf "  frame %6d  %8d kB\n", $3, $5 }'
first=$(grep 'resident' "$err" | head -n 1 | awk '{ print $3, $5 }')
last=$(grep 'resident' "$err" | tail -n 1 | awk '{ print $3, $5 }')
grep 'GL error' "$err" | head -n 20
echo "soak: exit status $status, GL errors $errors"
fail=0
[ "$status" -eq 0 ] || fail=1
[ "$errors" -eq 0 ] || fail=1
if [ -z "$first" ] || [ "$first" = "$last" ]; then
  echo "soak: too few memory samples"; fail=1
else
  set -- $first $last
  growth=$(($4 - $2))
  echo "soak: resident memory at frame $1: $2 kB, at frame $3: $4 kB, growth $growth kB (tolerance $tolerance_kb kB)"
  [ "$growth" -le "$tolerance_kb" ] || fail=1
fi
grep -vE 'GL error|resident' "$err" | head -n 20
[ $fail -eq 0 ] && echo "soak: passed" || echo "soak: FAILED"
exit $fail
