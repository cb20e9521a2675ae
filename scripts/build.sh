#!/usr/bin/env bash
# Installs what is missing and builds the suite into build/suite/ (KD_JOBS compile jobs at once,
# default one per processor).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "${KD_JOBS:-$(nproc)}"
