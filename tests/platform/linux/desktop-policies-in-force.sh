#!/bin/sh
# The policy checks' Linux effect against the real tools, in a mount namespace of its own (run by
# `unshare --mount`): tmpfs over the dconf and polkit folders, so the machine's stay untouched.
#  - dconf: the kiosk's profile reads the compiled "quaylo" database; a locked key cannot be
#    written by the kiosk's user, an unlocked one can.
#  - polkit: a private polkitd on a private system bus reads the rules; pkcheck answers "no" for a
#    member of the kiosk group and "yes" for another user; undoing the check removes the rule.
#  - the package's own rule: the kiosk group starts, stops and resets the kiosk's unit and nothing
#    else; the kiosk program's account quaylo powers off, restarts and logs off; nobody else does.
set -eu
probe=$1
media_rule=$2
editor_action=$3
kiosk_rule=$4
work=$(mktemp -d)
chmod 755 "$work"
pids=""
cleanup() { for pid in $pids; do kill "$pid" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

mount --make-rprivate /
mount -t tmpfs tmpfs /etc/dconf
mkdir -p /etc/dconf/profile /etc/dconf/db
printf 'user-db:user\nsystem-db:quaylo\n' > /etc/dconf/profile/quaylo
mkdir -p /etc/polkit-1/rules.d
mount -t tmpfs tmpfs /etc/polkit-1/rules.d

"$probe" / 12 30 48 || fail "the checks were not put in force"
[ -f /etc/dconf/db/quaylo ] || fail "dconf update made no database"

# dconf, as the kiosk's user (nobody here), through the dconf service on a session bus of its own.
mkdir -p "$work/nobody" && chown nobody "$work/nobody"
as_kiosk_user() {
  setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$work/nobody" XDG_RUNTIME_DIR="$work/nobody" \
    DCONF_PROFILE=quaylo dbus-run-session -- sh -c "$1"
}
[ "$(as_kiosk_user 'dconf read /org/gnome/desktop/lockdown/disable-command-line')" = true ] \
  || fail "the kiosk's profile does not read the locked key"
as_kiosk_user 'dconf write /org/gnome/desktop/lockdown/disable-command-line false' 2>/dev/null \
  && fail "the kiosk's user changed a locked key"
as_kiosk_user 'dconf write /org/gnome/desktop/lockdown/disable-printing true' \
  || fail "an unlocked key could not be written either: the lock test proves nothing"
echo "dconf: the locked key holds"

# polkit: the kiosk group, an action every user may do by default, and a private polkitd.
cp /etc/group "$work/group"
echo "quaylo-kiosk:x:64999:nobody" >> "$work/group"
mount --bind "$work/group" /etc/group
cp /etc/passwd "$work/passwd"
echo "quaylo:x:64998:64998::/nonexistent:/usr/sbin/nologin" >> "$work/passwd"
mount --bind "$work/passwd" /etc/passwd
mount -t tmpfs tmpfs /usr/share/polkit-1/actions
cat > /usr/share/polkit-1/actions/org.freedesktop.packagekit.policy <<'POLICY'
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE policyconfig PUBLIC "-//freedesktop//DTD PolicyKit Policy Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/PolicyKit/1/policyconfig.dtd">
<policyconfig>
  <action id="org.freedesktop.packagekit.package-install">
    <description>Install a package</description>
    <defaults><allow_any>yes</allow_any><allow_inactive>yes</allow_inactive><allow_active>yes</allow_active></defaults>
  </action>
  <action id="org.freedesktop.udisks2.filesystem-mount">
    <description>Mount a file system</description>
    <defaults><allow_any>yes</allow_any><allow_inactive>yes</allow_inactive><allow_active>yes</allow_active></defaults>
  </action>
  <action id="org.freedesktop.systemd1.manage-units">
    <description>Manage units</description>
    <defaults><allow_any>auth_admin</allow_any><allow_inactive>auth_admin</allow_inactive><allow_active>auth_admin</allow_active></defaults>
  </action>
  <action id="org.freedesktop.login1.power-off">
    <description>Power off</description>
    <defaults><allow_any>auth_admin</allow_any><allow_inactive>auth_admin</allow_inactive><allow_active>auth_admin</allow_active></defaults>
  </action>
  <action id="org.freedesktop.login1.reboot-ignore-inhibit">
    <description>Reboot despite inhibitors</description>
    <defaults><allow_any>auth_admin</allow_any><allow_inactive>auth_admin</allow_inactive><allow_active>auth_admin</allow_active></defaults>
  </action>
  <action id="org.freedesktop.login1.manage">
    <description>Manage sessions</description>
    <defaults><allow_any>auth_admin</allow_any><allow_inactive>auth_admin</allow_inactive><allow_active>auth_admin</allow_active></defaults>
  </action>
</policyconfig>
POLICY
cat > "$work/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$work/system.sock</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$work/bus.conf" --nofork --nopidfile &
pids="$pids $!"
for _ in $(seq 50); do [ -S "$work/system.sock" ] && break; sleep 0.1; done
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/system.sock"
cp "$editor_action" /usr/share/polkit-1/actions/
/usr/lib/polkit-1/polkitd --no-debug >"$work/polkitd.log" 2>&1 &
pids="$pids $!"
setpriv --reuid=nobody --regid=nogroup --clear-groups sleep 60 &
kiosk_process=$!
pids="$pids $!"
setpriv --reuid=daemon --regid=daemon --clear-groups sleep 60 &
other_process=$!
pids="$pids $!"
setpriv --reuid=quaylo --regid=nogroup --clear-groups sleep 60 &
kiosk_program=$!
pids="$pids $!"
cp "$media_rule" /etc/polkit-1/rules.d/
authorized() { pkcheck --action-id "${2:-org.freedesktop.packagekit.package-install}" --process "$1" >/dev/null 2>&1; }
for _ in $(seq 50); do authorized "$other_process" && break; sleep 0.2; done
authorized "$other_process" || { cat "$work/polkitd.log"; fail "polkitd does not answer yes for another user"; }
authorized "$kiosk_process" && fail "the kiosk group may still install software"
authorized "$kiosk_process" org.freedesktop.udisks2.filesystem-mount && fail "the kiosk group may mount a stick"
authorized "$other_process" org.freedesktop.udisks2.filesystem-mount || fail "the media rule refuses other users too"
echo "polkit: no for the kiosk group, yes for another user (software, mounting)"
editor=$(pkaction --action-id org.quaylo.config --verbose) || fail "polkitd does not know the editor's action"
echo "$editor" | grep -q 'org.freedesktop.policykit.exec.path -> /usr/bin/quaylo-config' || fail "the editor's action runs another program: $editor"
echo "$editor" | grep -q 'org.freedesktop.policykit.exec.allow_gui -> true' || fail "the editor would get no display"
authorized "$other_process" org.quaylo.config && fail "the editor runs as root without the administrator's password"
echo "polkit: the editor's action asks for the administrator, keeps the display"

"$probe" / 12 48 || fail "undoing check 30 failed"
[ -f /etc/polkit-1/rules.d/60-quaylo-policies.rules ] && fail "the rule stayed after its check was undone"
sleep 1 # polkitd reads the rules folder again on a change
authorized "$kiosk_process" || fail "the kiosk group is still refused after the undo"
echo "undo: the rule is gone"

# The package's rule: what the kiosk session (the kiosk group) and the kiosk program (quaylo) may.
cp "$kiosk_rule" /etc/polkit-1/rules.d/
unit_right() {
  pkcheck --action-id org.freedesktop.systemd1.manage-units --process "$1" --detail unit "$2" --detail verb "$3" >/dev/null 2>&1
}
for _ in $(seq 50); do unit_right "$kiosk_process" quaylo-kiosk@:0.service start && break; sleep 0.2; done
for verb in start stop reset-failed; do
  unit_right "$kiosk_process" quaylo-kiosk@:0.service "$verb" || fail "the kiosk session may not $verb its kiosk's unit"
done
unit_right "$kiosk_process" quaylo-kiosk@:0.service mask && fail "the kiosk session may mask the kiosk's unit"
unit_right "$kiosk_process" quaylo-service.service stop && fail "the kiosk session may stop the terminal service"
unit_right "$other_process" quaylo-kiosk@:0.service stop && fail "another user may stop the kiosk's unit"
unit_right "$kiosk_program" quaylo-kiosk@:0.service start && fail "the kiosk program may start units"
for action in org.freedesktop.login1.power-off org.freedesktop.login1.reboot-ignore-inhibit org.freedesktop.login1.manage; do
  authorized "$kiosk_program" "$action" || fail "the kiosk program may not $action"
  authorized "$kiosk_process" "$action" && fail "the customer's account may $action"
  authorized "$other_process" "$action" && fail "another user may $action"
done
echo "polkit: the kiosk session starts, stops and resets its kiosk's unit only; the kiosk program alone powers off, restarts and logs off"
