#!/usr/bin/env bash
# Configures and builds Tarsel into ./build (Ninja, Release with debug info). With target names
# (./scripts/build.sh tarsel) only those targets and what they need are built; without, all.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
targets=()
for target in "$@"; do
    targets+=(--target "$target")
done
cmake --build build --parallel "$(nproc)" "${targets[@]}"
