#!/bin/sh
# The kiosk session's script on an X server of its own, with a stand-in kiosk that ends as told:
# a crash starts the kiosk again, five quick ones in a row bring up the launcher, and so does the
# administrator's quit (exit 0); the launcher's default button starts the kiosk again.
# shellcheck disable=SC2016 # the conditions of wait_for are evaluated later, by eval
set -eu
session=$1
work=$(mktemp -d)
pid=""
xvfb=""
cleanup() {
    [ -n "$pid" ] && kill -- "-$pid" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Its own server: the session script changes the server's key and screen-saver settings. Every
# client here comes and goes; without -noreset the server would start afresh each time the last
# one leaves.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb=$!
i=0
while [ ! -s "$work/display" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
display=$(cat "$work/display")
export DISPLAY=":$display"

# Each start is counted; it ends with the next status of the list, or runs on when none is left.
cat > "$work/kiosk" <<KIOSK
#!/bin/sh
echo start >> "$work/starts"
status=\$(head -n 1 "$work/statuses")
sed -i 1d "$work/statuses"
[ -n "\$status" ] && exit "\$status"
exec sleep 60
KIOSK
chmod +x "$work/kiosk"

# The launcher is the real xmessage; how each one ended is kept for the messages below.
mkdir "$work/bin"
cat > "$work/bin/xmessage" <<XMESSAGE
#!/bin/sh
/usr/bin/xmessage "\$@" 2>>"$work/launcher-errors"
status=\$?
echo "\$status" >> "$work/launcher-exits"
exit "\$status"
XMESSAGE
chmod +x "$work/bin/xmessage"
export PATH="$work/bin:$PATH"
launchers() { echo "launcher exits: $(tr '\n' ' ' 2>/dev/null < "$work/launcher-exits")$(grep -v charsets "$work/launcher-errors" 2>/dev/null | head -3)"; }

starts() { [ -f "$work/starts" ] && wc -l < "$work/starts" || echo 0; }
wait_for() { i=0; while [ $i -lt 100 ]; do eval "$1" && return 0; sleep 0.1; i=$((i + 1)); done; return 1; }
launcher() { xdotool search --onlyvisible --class Xmessage 2>/dev/null | head -1; }
run_session() {
    : > "$work/starts"
    printf '%s\n' "$@" > "$work/statuses"
    QUAYLO_SESSION_KIOSK="$work/kiosk" QUAYLO_SESSION_RESTART_DELAY=0 setsid "$session" >/dev/null 2>&1 &
    pid=$!
}
end_session() {
    kill -- "-$pid" 2>/dev/null
    wait "$pid" 2>/dev/null || true
    pid=""
    wait_for '[ -z "$(launcher)" ]' || fail "the launcher outlived its session"
}

# Two crashes, then the administrator's quit: three starts, then the launcher.
run_session 1 1 0
wait_for '[ -n "$(launcher)" ]' || fail "no launcher after the administrator's quit (starts: $(starts); $(launchers))"
[ "$(starts)" -eq 3 ] || fail "the kiosk started $(starts) times, not 3"
# Its default button starts the kiosk again.
xdotool windowfocus --sync "$(launcher)" key Return
wait_for '[ "$(starts)" -eq 4 ]' || fail "the launcher's default did not start the kiosk again ($(launchers))"
end_session
echo "session: a crash restarts the kiosk; the administrator's quit brings the launcher, which starts it again"

# A kiosk that keeps failing: five starts, then the launcher instead of a sixth.
run_session 1 1 1 1 1 1 1
wait_for '[ -n "$(launcher)" ]' || fail "no launcher after five failures (starts: $(starts); $(launchers))"
sleep 0.5
[ "$(starts)" -eq 5 ] || fail "the kiosk started $(starts) times, not 5"
end_session
echo "session: five quick failures in a row bring the launcher instead of a sixth start"

# Installed, the script starts the installed kiosk whatever the session's environment names
# (on a machine without one, it fails five times and the launcher comes).
if [ ! -e /usr/bin/quaylo ]; then
mkdir -p "$work/usr/libexec/quaylo"
cp "$session" "$work/usr/libexec/quaylo/quaylo-session"
: > "$work/starts"
printf '1\n1\n1\n1\n1\n' > "$work/statuses"
QUAYLO_SESSION_KIOSK="$work/kiosk" QUAYLO_SESSION_RESTART_DELAY=0 setsid "$work/usr/libexec/quaylo/quaylo-session" >/dev/null 2>&1 &
pid=$!
wait_for '[ -n "$(launcher)" ]' || fail "no launcher from the installed script"
[ "$(starts)" -eq 0 ] || fail "the installed script started the kiosk the environment named"
end_session
echo "session: installed, it ignores a kiosk named by the environment"
fi

# LightDM's wrapper: the kiosk session without the account's start-up files or the caller's
# environment.
home="$work/home"
mkdir -p "$home"
for file in .profile .xsessionrc .xprofile; do echo "touch '$work/sourced$file'" > "$home/$file"; done
printf '#!/bin/sh\nenv > "%s/environment"\n' "$work" > "$work/quaylo-session"
chmod +x "$work/quaylo-session"
HOME="$home" LD_PRELOAD=/nonexistent.so QUAYLO_SESSION_KIOSK="$work/kiosk" \
    sh "$(dirname "$session")/quaylo-session-wrapper" "$work/quaylo-session" 2>/dev/null
[ -s "$work/environment" ] || fail "the wrapper did not start the kiosk session"
ls "$work"/sourced.* >/dev/null 2>&1 && fail "the wrapper read the account's start-up files"
grep -q '^LD_PRELOAD=\|^QUAYLO_' "$work/environment" && fail "the caller's environment reached the session: $(cat "$work/environment")"
grep -qx "HOME=$home" "$work/environment" || fail "the session lost its home"
grep -qx "DISPLAY=$DISPLAY" "$work/environment" || fail "the session lost its display"
echo "session wrapper: the kiosk session starts clean, without the account's start-up files"
