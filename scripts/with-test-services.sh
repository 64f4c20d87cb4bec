#!/usr/bin/env bash
# Runs a command with the services the tests use, all private to this run:
# a session bus, an unlocked Secret Service (gnome-keyring) and a virtual
# display. Nothing of the user's own session or keyring is touched.
set -euo pipefail

if [ -z "${TOLLIS_TEST_SERVICES_INNER:-}" ]; then
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/tollis-services-XXXXXX")
  trap 'rm -rf "$scratch"' EXIT
  mkdir -p "$scratch/home" "$scratch/runtime" "$scratch/tmp"
  chmod 700 "$scratch/runtime"
  # Temporary files go under the scratch folder too, so that what a killed
  # helper process could not remove goes with the run.
  TOLLIS_TEST_SERVICES_INNER=1 HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" TMPDIR="$scratch/tmp" \
    XDG_DATA_HOME="$scratch/home/.local/share" XDG_CONFIG_HOME="$scratch/home/.config" \
    XDG_CACHE_HOME="$scratch/home/.cache" \
    dbus-run-session -- bash "$0" "$@"
  exit $?
fi

# Secret Service: an unlocked login keyring on this private bus.
eval "$(printf 'tollis-test' | gnome-keyring-daemon --unlock --components=secrets)"
export GNOME_KEYRING_CONTROL
keyring_pid=$(pgrep -n -u "$(id -u)" gnome-keyring-d || true)

# Virtual display for the Qt Quick tests. Xvfb picks a free display itself
# and names it, so runs side by side never share one.
display_file="$XDG_RUNTIME_DIR/xvfb-display"
Xvfb -displayfd 3 -screen 0 1440x900x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do [ -s "$display_file" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$display_file")"

cleanup() {
  kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$keyring_pid" ] && kill "$keyring_pid" 2>/dev/null || true
}
trap cleanup EXIT

set +e
"$@"
status=$?
set -e
exit $status
