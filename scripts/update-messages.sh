#!/usr/bin/env bash
# Brings the programs' French catalogue in step with their sources, as gettext projects do:
# xgettext gathers every message the sources pass to Tr, TrN and WindowText into a template, msgmerge adds
# the new ones to messages/po/fr.po (untranslated, for a translator to fill in) and marks the
# ones that went as obsolete. Run it after changing a message; the tests fail while any
# message lacks its translation.
set -euo pipefail
cd "$(dirname "$0")/.."
template=$(mktemp --suffix=.pot)
trap 'rm -f "$template"' EXIT
bash scripts/message-template.sh "$template"
msgmerge --quiet --update --backup=none --no-wrap messages/po/fr.po "$template"
