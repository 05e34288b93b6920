#!/usr/bin/env bash
# message-template.sh OUT.pot: every message the two programs show, as gettext's template: the
# companion's, from its sources and the file layer's reasons, and the window's own (the literals
# given to WindowText), under the context "window", where its French is worded apart.
set -euo pipefail
cd "$(dirname "$0")/.."
common=(--force-po --add-comments=TRANSLATORS: --language=C++ --from-code=UTF-8 --no-wrap --add-location=file
        --sort-by-file --package-name=zindle-zodad --keyword=)
xgettext "${common[@]}" --keyword=WindowText --flag=WindowText:1:qt-format --output="$1" app/WindowMessages.h app/WindowMessages.cpp
# xgettext gives no constant context: each entry but the header gets it here.
awk 'BEGIN { RS = ""; ORS = "\n\n" }
     NR == 1 { print; next }
     { if ($0 ~ /^msgid /) $0 = "msgctxt \"window\"\n" $0; else sub(/\nmsgid /, "\nmsgctxt \"window\"\nmsgid "); print }' "$1" >"$1.window"
mv "$1.window" "$1"
xgettext "${common[@]}" --join-existing --qt --keyword=Tr --keyword=TrN:1,2 --flag=Tr:1:qt-format --flag=TrN:1:qt-format \
  --flag=TrN:2:qt-format --output="$1" cli/*.cpp files/*.cpp
