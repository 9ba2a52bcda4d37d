#!/usr/bin/env bash
# Runs one shard of a test program: the cases GoogleTest deals to shard INDEX of COUNT, all in one
# process, in an order shuffled by a seed. A state one case leaves for another (a window, a
# registration, a global) meets the cases after it as it would in the program, and the seed is
# new at each run, so that over the runs every order is tried. TARSEL_TEST_SEED repeats an
# order; a failure ends with the command that repeats its shard in that order.
#
#   run_shard.sh NAME PROGRAM INDEX COUNT
set -u
name=$1 program=$2 index=$3 count=$4
# GoogleTest takes seeds from 1 to 99999.
seed=${TARSEL_TEST_SEED:-$(($(od -An -N4 -tu4 /dev/urandom) % 99999 + 1))}
echo "${name}: shard ${index} of ${count}, shuffled with seed ${seed}"
GTEST_TOTAL_SHARDS=$count GTEST_SHARD_INDEX=$index \
    "$program" --gtest_shuffle --gtest_random_seed="$seed"
status=$?
if [ "$status" -ne 0 ]; then
    echo
    echo "${name} failed with seed ${seed}; to repeat this shard in this order:"
    echo "  TARSEL_TEST_SEED=${seed} ctest --test-dir build -R '^${name}\$' --output-on-failure"
    echo "or, the program alone:"
    echo "  GTEST_TOTAL_SHARDS=${count} GTEST_SHARD_INDEX=${index} QT_QPA_PLATFORM=offscreen" \
        "${program} --gtest_shuffle --gtest_random_seed=${seed}"
fi
exit "$status"
