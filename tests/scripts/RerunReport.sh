#!/usr/bin/env bash
# scripts/run-ctest gives a failed test one more run and reports it when it passed only then; a
# test that fails twice still fails the run.
set -euo pipefail
run_ctest="$1"
# The suite itself may run under scripts/run-ctest: its report is not this test's.
unset OMBREL_RERUN_REPORT OMBREL_RERUN_LABEL
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(RerunReport LANGUAGES NONE)
enable_testing()
add_test(NAME Fixture.AlwaysPasses COMMAND sh -c "exit 0")
# Fails on its first run only: it leaves a mark for the next.
add_test(NAME Fixture.FailsOnce COMMAND sh -c
  "if [ -e '${CMAKE_BINARY_DIR}/ran' ]; then exit 0; fi; touch '${CMAKE_BINARY_DIR}/ran'; exit 1")
if(ALWAYS_FAIL)
  add_test(NAME Fixture.AlwaysFails COMMAND sh -c "exit 1")
endif()
CMAKE

fail() { echo "FAILED: $*" >&2; exit 1; }

cmake -S "$work" -B "$work/once" >/dev/null
report="$work/once.report"
: >"$report"
OMBREL_RERUN_REPORT="$report" OMBREL_RERUN_LABEL=ci "$run_ctest" --test-dir "$work/once" -j 2 \
  >"$work/once.log" 2>&1 || fail "a test that passed on its second run failed the run"
[ "$(cat "$report")" = "ci: Fixture.FailsOnce" ] || fail "report holds: $(cat "$report")"
printed=$("$run_ctest" --print-report "$report")
[ "$(printf '%s\n' "$printed" | tail -n 1)" = "    ci: Fixture.FailsOnce" ] ||
  fail "printed report: $printed"

cmake -S "$work" -B "$work/twice" -DALWAYS_FAIL=ON >/dev/null
report="$work/twice.report"
: >"$report"
if OMBREL_RERUN_REPORT="$report" "$run_ctest" --test-dir "$work/twice" -j 2 \
  >"$work/twice.log" 2>&1; then
  fail "a test that failed twice passed the run"
fi
[ "$(cat "$report")" = "Fixture.FailsOnce" ] || fail "report holds: $(cat "$report")"

# Nothing to report, nothing printed.
: >"$report"
[ -z "$("$run_ctest" --print-report "$report")" ] || fail "an empty report printed something"
echo "passed"
