#!/usr/bin/env bash
# The program as a user starts it: a copy in a scratch folder of its own (so its settings are
# written there, never into a user's), on a virtual X server. Waits for the main window,
# closes it with the Exit action's key (Alt+F4) and passes when the program then ends by
# itself with status 0; in the sanitized build a report at exit fails it too.
# Usage: window-session.sh LIVEX_PROGRAM BIN_DIR (the build's folder of data files)
set -uo pipefail

# On the X server: the session itself, with the copy made below.
if [ "${1:-}" = "--on-display" ]; then
    dir=$2
    # The X platform, not the offscreen one the other tests run with.
    QT_QPA_PLATFORM=xcb timeout 300 "$dir/livex" &
    pid=$!
    window=$(timeout 120 xdotool search --sync --onlyvisible --class livex | head -n 1)
    if [ -z "$window" ]; then
        echo "the main window did not appear" >&2
        kill "$pid"
        wait "$pid"
        exit 1
    fi
    xdotool windowfocus --sync "$window"
    xdotool key --clearmodifiers alt+F4
    wait "$pid"
    status=$?
    if [ "$status" -ne 0 ]; then
        echo "the program ended with status $status" >&2
    fi
    exit "$status"
fi

program=$1
bin=$2
for tool in xvfb-run xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is missing (scripts/deps.sh installs it)" >&2
        exit 1
    fi
done
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$program" "$dir/livex"
for data in table.ini images localization tables doc; do
    cp -r "$bin/$data" "$dir/"
done
export XDG_CONFIG_HOME="$dir/config"
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --on-display "$dir"
