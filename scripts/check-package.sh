#!/usr/bin/env bash
# Builds the Debian package from the build folder given (default build-test), unpacks it into a
# scratch root and runs the installed command line from there: the version, and a table.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test}

(cd "$build" && cpack -G DEB)
package=$(ls -t "$build"/livex_*.deb | head -1)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg -x "$package" "$scratch"

cli="$scratch/usr/bin/livex-cli"
"$cli" --version
rows=$("$cli" --lang EN generate --type 0 --height 2000 --length 6000 --step 10 | wc -l)
if [ "$rows" -ne 201 ]; then
    echo "the installed livex-cli printed $rows rows instead of 201" >&2
    exit 1
fi
for file in usr/lib/livex/table.ini usr/lib/livex/doc/RU_manual.pdf usr/lib/livex/doc/EN_manual.pdf \
    usr/lib/livex/localization/EN/EN_table.lng usr/lib/livex/tables/RU_template.xlt \
    usr/share/applications/livex.desktop usr/bin/livex usr/bin/gauge-sim; do
    if [ ! -e "$scratch/$file" ]; then
        echo "the package lacks /$file" >&2
        exit 1
    fi
done
echo "package $package: installs and runs"
