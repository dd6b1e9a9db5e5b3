#!/bin/sh
# quaylo-config --setup-kiosk with the real useradd, in a mount namespace of its own (run by
# `unshare --mount`; see private-etc.sh).
# The service manager is whatever DBUS_SYSTEM_BUS_ADDRESS names.
set -eu
editor=$1
registry=$2
# shellcheck source=../support/private-etc.sh
. "$(dirname "$0")/../support/private-etc.sh"

# No administrator password yet: refused, nothing done.
status=0
QUAYLO_REGISTRY=$registry "$editor" --setup-kiosk kioskuser 2>/dev/null || status=$?
[ "$status" -eq 3 ] || fail "set up with an empty administrator password (exit $status)"
id kioskuser >/dev/null 2>&1 && fail "the refused set-up made the account"
password_file=$(mktemp)
printf 'Geheim-42\n' >"$password_file"
QUAYLO_REGISTRY=$registry "$editor" --setup-kiosk kioskuser --admin-password-file "$password_file" \
  || fail "the set-up reported a failure"
groups=$(id -nG kioskuser) || fail "the account was not made"
# No login shell: the account runs the kiosk session and nothing else.
case "$(getent passwd kioskuser | cut -d: -f7)" in */nologin) ;; *) fail "the kiosk account has a login shell" ;; esac
case " $groups " in *" quaylo-kiosk "*) ;; *) fail "not in quaylo-kiosk: $groups" ;; esac
case " $groups " in *" dialout "*) fail "the customer's account may open the acceptors' ports: $groups" ;; esac
logon=/etc/lightdm/lightdm.conf.d/60-quaylo-autologin.conf
grep -qx 'autologin-user=kioskuser' "$logon" || fail "no automatic logon: $(cat "$logon" 2>&1)"
grep -qx 'autologin-user-timeout=0' "$logon" || fail "the automatic logon waits"
kiosk="$(dirname "$editor")/quaylo"
grep -qxF "Exec=\"$kiosk\"" /etc/xdg/autostart/quaylo.desktop || fail "the kiosk is not started: $(cat /etc/xdg/autostart/quaylo.desktop 2>&1)"
# An account set up before the kiosk program had an account of its own was in dialout: no more.
usermod --append --groups dialout kioskuser
QUAYLO_REGISTRY=$registry "$editor" --setup-kiosk kioskuser || fail "setting up again (the password kept) failed"
case " $(id -nG kioskuser) " in *" dialout "*) fail "setting up again left the account in dialout" ;; esac
QUAYLO_REGISTRY=$registry "$editor" --setup-kiosk -G 2>/dev/null && fail "a name like an option was taken"
echo "set up: account, automatic logon, kiosk start"
