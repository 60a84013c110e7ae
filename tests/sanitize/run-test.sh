#!/usr/bin/env bash
# Runs one test program of the sanitized build. The programs a test starts (gauge-sim,
# livex-cli) often have their standard error read by the test or thrown away, and a report
# made as they exit would go unseen: every process writes its reports into a folder of its
# own instead, and any report there fails the test and is shown.
#
# LeakSanitizer notes a thread it could not stop in the middle of exiting ("Unable to get
# registers from thread N.") and goes on, taking that thread's whole stack as reachable: the
# note alone is no finding.
set -uo pipefail
reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:log_path=$reports/report"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-}:log_path=$reports/report"
"$@"
status=$?
findings=0
for report in "$reports"/report*; do
    [ -e "$report" ] || continue
    if grep -qv -e '^==[0-9]*==Unable to get registers from thread [0-9]*\.$' -e '^$' "$report"; then
        findings=1
    fi
done
if [ "$findings" -eq 1 ]; then
    cat "$reports"/report* >&2
    echo "sanitizer reports above: the test fails" >&2
    if [ "$status" -eq 0 ]; then
        status=1
    fi
fi
exit "$status"
