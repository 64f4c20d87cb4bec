#!/usr/bin/env bash
# Installs what is missing, builds Tollis and starts the application.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
app="${TOLLIS_BUILD_DIR:-$root/build}/Tollis/tollis"
if [ -x "$app" ]; then
  exec "$app" "$@"
fi
echo "Tollis libraries are built; the application window arrives with the application shell."
