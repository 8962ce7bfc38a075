#!/usr/bin/env bash
# Builds the benchmarks optimised (preset bench) and runs every measurement that
# BENCHMARKS.md reports, in the order of its tables. Not a test: nothing here fails on a
# figure. Takes about five minutes.
set -euo pipefail
cd "$(dirname "$0")/.."

need=()
[ -f /usr/include/benchmark/benchmark.h ] || need+=(libbenchmark-dev)
if [ ${#need[@]} -gt 0 ]; then
    echo "installing: ${need[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}"
fi

cmake --preset bench >/dev/null
cmake --build --preset bench

echo "== machine"
lscpu | head -20
uname -a

echo "== in-process benchmarks"
build-bench/bench/circuiti_benchmarks --benchmark_repetitions=10 \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
    --benchmark_min_time=0.2

echo "== the renderer's bytes beside the smallest rendering"
build-bench/bench/renderer_bytes

echo "== sweeps beside a program that only formats and writes the same rows"
bench/sweep_timing.py build-bench 31

echo "== the program on a pseudo-terminal"
build-bench/bench/terminal_meter --repeat 20

echo "== the whole process solve beside the process --version"
build-bench/bench/solve_process_time 500

echo "== a piped session beside cat"
build-bench/bench/piped_session_time --repeat 500
