# shellcheck shell=bash
# Sourced by the scripts that change accounts and files under /etc in a mount namespace of their
# own (run by `unshare --mount`): a copy of /etc over /etc and a tmpfs over /home, so the
# machine's stay. Leaves $work, removed at exit, and fail().
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mount --make-rprivate /
cp -a /etc "$work/etc"
mount --bind "$work/etc" /etc
mount -t tmpfs tmpfs /home
