#!/bin/bash
# The browser clean-up helper as the service runs it: started by root for the customer's account,
# in a mount namespace of its own (see private-etc.sh). It cleans that account's profiles as that
# account, so a link the customer planted in the home folder leads it nowhere root alone may go.
set -euo pipefail
helper=$1
if [ "$(id -u)" != 0 ]; then
  echo "SKIP: the helper becomes another account only when root starts it"
  exit 77
fi
if [ -z "${QUAYLO_IN_NAMESPACE:-}" ]; then
  QUAYLO_IN_NAMESPACE=1 exec unshare --mount bash "$0" "$@"
fi
# shellcheck source=../support/private-etc.sh
. "$(dirname "$0")/../support/private-etc.sh"
# shellcheck source=../../scripts/lib.sh
. "$(dirname "$0")/../../scripts/lib.sh"

useradd --create-home --shell /usr/sbin/nologin customer
as_customer=(setpriv --reuid=customer --regid="$(id -g customer)" --init-groups)
home=/home/customer
profile=$home/.mozilla/firefox/abc.default-esr
"${as_customer[@]}" mkdir -p "$profile" "$home/.cache/mozilla/firefox"
# The customer's list of profiles also names a folder of root's, which only root could clean.
rootsProfile="$work/roots-profile"
mkdir -p "$rootsProfile"
"${as_customer[@]}" sh -c "printf '[Profile0]\nName=default-esr\nIsRelative=1\nPath=abc.default-esr\n\n[Profile1]\nName=planted\nIsRelative=0\nPath=$rootsProfile\n' >$home/.mozilla/firefox/profiles.ini"
"${as_customer[@]}" bash -c "$(declare -f firefox_cookies); firefox_cookies '$profile/cookies.sqlite' make"
firefox_cookies "$rootsProfile/cookies.sqlite" make
# The profile's cache folder is a link to a folder only root may reach.
victim="$work/victim"
mkdir -p "$victim"
echo keep >"$victim/file"
"${as_customer[@]}" ln -s "$victim" "$home/.cache/mozilla/firefox/abc.default-esr"

output=$("$helper" customer 0 cookies cache) || fail "the helper failed: $output"
[ "$(firefox_cookies "$profile/cookies.sqlite")" = 0 ] || fail "the customer's cookie is still there"
[ "$(firefox_cookies "$rootsProfile/cookies.sqlite")" = 1 ] || fail "the clean-up edited a profile of root's that the customer listed"
[ "$(cat "$victim/file" 2>/dev/null)" = keep ] || fail "the clean-up followed the planted link into root's folder"
[ -z "$(find "$home" ! -user customer)" ] || fail "files of another account in the home folder: $(find "$home" ! -user customer)"
echo "== cleaned as the customer; the planted link led nowhere; problems told: ${output:-none}"

status=0
"$helper" root 0 cookies >/dev/null 2>&1 || status=$?
[ "$status" = 3 ] || fail "it cleaned for root (exit $status)"
status=0
"$helper" customer 0 passwords >/dev/null 2>&1 || status=$?
[ "$status" = 2 ] || fail "it took an unknown step (exit $status)"
status=0
setpriv --reuid=nobody --regid=nogroup --clear-groups "$helper" customer 0 cookies >/dev/null 2>&1 || status=$?
[ "$status" = 3 ] || fail "another account became the customer (exit $status)"
echo "== refused: root, an unknown step, a start by another account"
