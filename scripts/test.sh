#!/usr/bin/env bash
# Installs what is missing, builds Tollis and runs every test, with the
# services the tests need started here and stopped afterwards.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
exec bash "$root/scripts/with-test-services.sh" \
  ctest --test-dir "${TOLLIS_BUILD_DIR:-$root/build}" --output-on-failure --parallel "$(nproc)" "$@"
