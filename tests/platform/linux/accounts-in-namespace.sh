#!/bin/sh
# The kiosk account made with the real useradd, in a mount namespace of its own (run by
# `unshare --mount`; see private-etc.sh).
set -eu
probe=$1
# shellcheck source=../../support/private-etc.sh
. "$(dirname "$0")/../../support/private-etc.sh"

"$probe" make kioskuser || fail "the kiosk account was not made"
groups=$(id -nG kioskuser)
# The customer's account: the kiosk's group, and not the acceptors' serial ports.
case " $groups " in *" quaylo-kiosk "*) ;; *) fail "not in quaylo-kiosk: $groups" ;; esac
case " $groups " in *" dialout "*) fail "in dialout: $groups" ;; esac
[ -d /home/kioskuser ] || fail "no home folder"
[ "$(passwd -S kioskuser | cut -d' ' -f2)" = L ] || fail "the password is not locked"
shell_of() { getent passwd "$1" | cut -d: -f7; }
[ "$(shell_of kioskuser)" = /usr/sbin/nologin ] || fail "the kiosk account has the login shell $(shell_of kioskuser)"
"$probe" make kioskuser || fail "making an existing account again failed"
useradd --create-home --shell /bin/bash --groups dialout former
"$probe" make former || fail "an existing account did not become the kiosk account"
[ "$(shell_of former)" = /usr/sbin/nologin ] || fail "an existing account kept its login shell as the kiosk account"
case " $(id -nG former) " in *" dialout "*) fail "an existing account kept dialout as the kiosk account" ;; esac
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
