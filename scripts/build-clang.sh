#!/usr/bin/env bash
# Builds the suite a second time with clang, AddressSanitizer and UndefinedBehaviorSanitizer, with
# the libFuzzer targets, into build-clang/ (used by scripts/sanitize.sh and scripts/fuzz.sh); KD_JOBS
# compile jobs at once, default one per processor.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
CC=clang CXX=clang++ cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKD_SANITIZE=ON -DKD_FUZZ=ON >/dev/null
cmake --build build-clang --parallel "${KD_JOBS:-$(nproc)}"
