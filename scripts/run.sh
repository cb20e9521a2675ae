#!/usr/bin/env bash
# Builds the suite and starts it: the launcher, from which every program starts and closes.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
for program in KdLaunch KdDiary/KdDiary KdClock/KdClock; do
  if [ -x "build/suite/$program" ]; then
    exec "build/suite/$program"
  fi
done
echo "No program of the suite was built." >&2
exit 1
