#!/usr/bin/env bash
# A private X server started again in a folder that held an earlier one, as scripts/bench does:
# the new server's display is the one the caller is given.
# Usage: private-xvfb.sh SCRIPTS_DIR
set -euo pipefail
# shellcheck source=../../scripts/lib.sh
source "$1/lib.sh"
folder=$(mktemp -d)
trap 'kill "${XVFB_PID:-}" 2>/dev/null || true; rm -rf "$folder"' EXIT

for round in 1 2 3; do
  start_private_xvfb "$folder"
  kill "$XVFB_PID"
  wait "$XVFB_PID" 2>/dev/null || true
  start_private_xvfb "$folder"
  if ! xdpyinfo -display "$XVFB_DISPLAY" >/dev/null 2>&1; then
    echo "round $round: the server started second does not answer on $XVFB_DISPLAY, the display it was given"
    exit 1
  fi
  kill "$XVFB_PID"
  wait "$XVFB_PID" 2>/dev/null || true
done
echo "each server answered on the display it was given"
