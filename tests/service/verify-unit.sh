#!/bin/sh
# systemd-analyze verify exits 0 on unknown keys and some mistakes: any output is a failure.
# The unit's program is pointed at the built one, which verify checks for.
set -eu
program=$1 unit=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
sed "s|^ExecStart=.*|ExecStart=$program|" "$unit" > "$dir/$(basename "$unit")"
output=$(systemd-analyze verify --man=no "$dir/$(basename "$unit")" 2>&1) || { echo "$output"; exit 1; }
[ -z "$output" ] || { echo "$output"; exit 1; }
echo "$(basename "$unit"): verified"
