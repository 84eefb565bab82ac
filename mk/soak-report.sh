#!/bin/sh
# Judges a soak run: no GL error in any frame (ORRERY_GL_CHECKS=1 makes the program name each on
# standard error), and no growth of resident memory from frame 1,000 to the last frame (the
# benchmark's JSON samples it every 1,000 frames).
# Usage: soak-report.sh STDERR-FILE JSON-FILE STATUS
err=$1
json=$2
status=$3
# Resident memory wanders by a few pages as allocators and the driver reuse their pools; a
# leak of even 64 bytes a frame shows as more than this over 19,000 frames.
tolerance_kb=${SOAK_TOLERANCE_KB:-1024}

errors=$(grep -c 'GL error' "$err")
samples=$(sed -n 's/.*"resident_kb": \[\[\(.*\)\]\]}.*/\1/p' "$json" | sed 's/\], \[/\n/g' | tr -d ' ')
echo "== soak: resident memory by frame"
echo "$samples" | awk -F, '{ printf "  frame %6d  %8d kB\n", $1, $2 }'
grep 'GL error' "$err" | head -n 20
echo "soak: exit status $status, GL errors $errors"
fail=0
[ "$status" -eq 0 ] || fail=1
[ "$errors" -eq 0 ] || fail=1
first=$(echo "$samples" | grep '^1000,' | tr ',' ' ')
last=$(echo "$samples" | tail -n 1 | tr ',' ' ')
if [ -z "$first" ] || [ "$first" = "$last" ]; then
  echo "soak: no memory samples from frame 1,000 on"; fail=1
else
  set -- $first $last
  growth=$(($4 - $2))
  echo "soak: resident memory at frame $1: $2 kB, at frame $3: $4 kB, growth $growth kB (tolerance $tolerance_kb kB)"
  [ "$growth" -le "$tolerance_kb" ] || fail=1
fi
[ $fail -eq 0 ] && echo "soak: passed" || echo "soak: FAILED"
exit $fail
