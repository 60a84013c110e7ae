#!/usr/bin/env bash
# Runs one test program of the sanitized build. The programs a test starts (gauge-sim,
# livex-cli) often have their standard error read by the test or thrown away, and a report
# made as they exit would go unseen: every process writes its reports into a folder of its
# own instead, and any report there fails the test and is shown.
set -uo pipefail
reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:log_path=$reports/report"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-}:log_path=$reports/report"
"$@"
status=$?
if compgen -G "$reports/report*" >/dev/null; then
    cat "$reports"/report* >&2
    echo "sanitizer reports above: the test fails" >&2
    if [ "$status" -eq 0 ]; then
        status=1
    fi
fi
exit "$status"
