#!/bin/sh
# The kiosk account made with the real useradd, in a mount namespace of its own (run by
# `unshare --mount`): a copy of /etc over /etc and a tmpfs over /home, so the machine's stay.
set -eu
probe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mount --make-rprivate /
cp -a /etc "$work/etc"
mount --bind "$work/etc" /etc
mount -t tmpfs tmpfs /home

"$probe" make kioskuser || fail "the kiosk account was not made"
groups=$(id -nG kioskuser)
case " $groups " in *" dialout "*) ;; *) fail "not in dialout: $groups" ;; esac
case " $groups " in *" quaylo-kiosk "*) ;; *) fail "not in quaylo-kiosk: $groups" ;; esac
[ -d /home/kioskuser ] || fail "no home folder"
[ "$(passwd -S kioskuser | cut -d' ' -f2)" = L ] || fail "the password is not locked"
"$probe" make kioskuser || fail "making an existing account again failed"
"$probe" make -oops 2>/dev/null && fail "a name like an option was taken"

useradd --create-home --shell /bin/bash clerk
echo "clerk:secret1" | chpasswd
useradd --shell /usr/sbin/nologin daemonlike
echo 'daemonlike:secret2' | chpasswd
listed=$("$probe" list)
echo "$listed" | grep -qx clerk || fail "an ordinary account is not listed: $listed"
echo "$listed" | grep -qx kioskuser && fail "a locked account is listed"
echo "$listed" | grep -qx daemonlike && fail "an account without a login shell is listed"
echo "$listed" | grep -qx root && fail "root is listed"
echo "accounts: made, grouped, locked; listed as wanted"
