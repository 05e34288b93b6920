#!/usr/bin/env bash
# message-template.sh OUT.pot: every message the companion shows, from its sources and the
# layers below it, as gettext's template.
set -euo pipefail
cd "$(dirname "$0")/.."
xgettext --force-po --add-comments=TRANSLATORS: --language=C++ --qt --from-code=UTF-8 --no-wrap --add-location=file --sort-by-file \
  --keyword= --keyword=Tr --keyword=TrN:1,2 --flag=Tr:1:qt-format --flag=TrN:1:qt-format --flag=TrN:2:qt-format \
  --package-name=zindle-zodad --output="$1" cli/*.cpp editing/*.cpp files/*.cpp
