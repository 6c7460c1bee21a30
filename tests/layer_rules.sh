#!/usr/bin/env bash
# The folders keep to the layering HACKING.md describes: only the window's own folder and main.cpp
# include the main window's header, the document's folder includes no widget header, and the
# core files of the data folder do not reach the document.
# Usage: layer_rules.sh SOURCE_DIR
set -euo pipefail
src="$1/src"
status=0

outside=$(grep -rl --include='*.cpp' --include='*.h' '#include "app/graphize.h"' "$src" |
          grep -v -e "^$src/app/" -e "^$src/main.cpp$" || true)
if [ -n "$outside" ]; then
    echo "app/graphize.h included outside src/app/:"
    echo "$outside"
    status=1
fi

widgets=$(grep -rlE '#include <Q(Widget|Dialog|MainWindow|Action|Label|LineEdit)>|#include "(app|image)/' \
          "$src/document" || true)
if [ -n "$widgets" ]; then
    echo "widgets or window-side headers in src/document/:"
    echo "$widgets"
    status=1
fi

for core in data_file data_operations integration list_scroll num_format picture_format \
            point_store resample; do
    for file in "$src/data/$core".*; do
        if grep -q '#include "document/' "$file"; then
            echo "core file $file includes the document"
            status=1
        fi
    done
done
exit $status
