#!/bin/sh
# quaylo-config --setup-kiosk with the real useradd, in a mount namespace of its own (run by
# `unshare --mount`; see private-etc.sh).
# The service manager is whatever DBUS_SYSTEM_BUS_ADDRESS names.
set -eu
editor=$1
registry=$2
. "$(dirname "$0")/../support/private-etc.sh"

QUAYLO_REGISTRY=$registry "$editor" --setup-kiosk kioskuser || fail "the set-up reported a failure"
groups=$(id -nG kioskuser) || fail "the account was not made"
case " $groups " in *" quaylo-kiosk "*) ;; *) fail "not in quaylo-kiosk: $groups" ;; esac
logon=/etc/lightdm/lightdm.conf.d/60-quaylo-autologin.conf
grep -qx 'autologin-user=kioskuser' "$logon" || fail "no automatic logon: $(cat "$logon" 2>&1)"
grep -qx 'autologin-user-timeout=0' "$logon" || fail "the automatic logon waits"
kiosk="$(dirname "$editor")/quaylo"
grep -qxF "Exec=\"$kiosk\"" /etc/xdg/autostart/quaylo.desktop || fail "the kiosk is not started: $(cat /etc/xdg/autostart/quaylo.desktop 2>&1)"
QUAYLO_REGISTRY=$registry "$editor" --setup-kiosk kioskuser || fail "setting up again failed"
QUAYLO_REGISTRY=$registry "$editor" --setup-kiosk -G 2>/dev/null && fail "a name like an option was taken"
echo "set up: account, automatic logon, kiosk start"
