#!/usr/bin/env bash
# Builds the editor (installing missing Debian packages first) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "Starting Zindle Zodad Editor ..."
exec build/app/zindle-zodad-editor
