#!/bin/sh
# The kiosk session's script on an X server of its own, with a stand-in kiosk that ends as told:
# a crash starts the kiosk again, five quick ones in a row bring up the launcher, and so does the
# administrator's quit (exit 0); the launcher's default button starts the kiosk again.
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

# Its own server: the session script changes the server's key and screen-saver settings.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
i=0
while [ ! -s "$work/display" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
export DISPLAY=":$(cat "$work/display")"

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
wait_for '[ -n "$(launcher)" ]' || fail "no launcher after the administrator's quit (starts: $(starts))"
[ "$(starts)" -eq 3 ] || fail "the kiosk started $(starts) times, not 3"
# Its default button starts the kiosk again.
xdotool windowfocus --sync "$(launcher)" key Return
wait_for '[ "$(starts)" -eq 4 ]' || fail "the launcher's default did not start the kiosk again"
end_session
echo "session: a crash restarts the kiosk; the administrator's quit brings the launcher, which starts it again"

# A kiosk that keeps failing: five starts, then the launcher instead of a sixth.
run_session 1 1 1 1 1 1 1
wait_for '[ -n "$(launcher)" ]' || fail "no launcher after five failures (starts: $(starts))"
sleep 0.5
[ "$(starts)" -eq 5 ] || fail "the kiosk started $(starts) times, not 5"
end_session
echo "session: five quick failures in a row bring the launcher instead of a sixth start"
