#!/bin/sh
# The kiosk session's script on an X server of its own, with a stand-in systemctl whose kiosk unit
# runs a stand-in kiosk that ends as told and, as the real unit, starts it again after a failure
# and gives up after five in a row. The session grants the display to the kiosk's account and
# starts the unit; the administrator's quit (exit 0) and a kiosk that keeps failing bring up the
# launcher, whose default button starts the unit again; the session's end stops it.
# shellcheck disable=SC2016 # the conditions of wait_for are evaluated later, by eval
set -eu
session=$1
work=$(mktemp -d)
pid=""
xvfb=""
cleanup() {
    [ -n "$pid" ] && kill -- "-$pid" 2>/dev/null
    [ -f "$work/runner" ] && kill "$(cat "$work/runner")" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Its own server: the session script changes the server's key and screen-saver settings and who
# may connect. Every client here comes and goes; without -noreset the server would start afresh
# each time the last one leaves.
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

mkdir "$work/bin"
# The stand-in systemctl: the kiosk unit's state in files, its runner restarting the kiosk after a
# failure until the fifth in a row; every call is logged.
cat > "$work/bin/systemctl" <<SYSTEMCTL
#!/bin/sh
echo "\$*" >> "$work/systemctl-calls"
unit=\$(eval echo "\\\${\$#}")
case \$1 in
start)
    echo "\$unit" > "$work/unit-name"
    echo active > "$work/state"
    (
        failures=0
        while :; do
            "$work/kiosk" && { echo success > "$work/result"; echo inactive > "$work/state"; exit 0; }
            failures=\$((failures + 1))
            [ \$failures -ge 5 ] && { echo start-limit-hit > "$work/result"; echo failed > "$work/state"; exit 0; }
        done
    ) >/dev/null 2>&1 &
    echo \$! > "$work/runner"
    ;;
stop)
    [ -f "$work/runner" ] && kill "\$(cat "$work/runner")" 2>/dev/null
    echo inactive > "$work/state"
    ;;
show)
    case \$2 in
    --property=ActiveState) cat "$work/state" ;;
    --property=Result) cat "$work/result" ;;
    esac
    ;;
esac
exit 0
SYSTEMCTL
chmod +x "$work/bin/systemctl"
# The launcher is the real xmessage; how each one ended is kept for the messages below.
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
stopped() { grep -qx "stop $(cat "$work/unit-name")" "$work/systemctl-calls"; }
run_session() {
    : > "$work/starts"
    : > "$work/systemctl-calls"
    : > "$work/result"
    printf '%s\n' "$@" > "$work/statuses"
    QUAYLO_KIOSK_PROGRAM_ACCOUNT=nobody QUAYLO_SESSION_WATCH_INTERVAL=0.1 setsid "$session" >/dev/null 2>&1 &
    pid=$!
}
# As the display manager ends a session: every process of it is told to end.
end_session() {
    kill -- "-$pid" 2>/dev/null
    wait "$pid" 2>/dev/null || true
    pid=""
    wait_for '[ -z "$(launcher)" ]' || fail "the launcher outlived its session"
}

# Two crashes, then the administrator's quit: three starts of the unit's one start, then the launcher.
run_session 1 1 0
wait_for '[ -n "$(launcher)" ]' || fail "no launcher after the administrator's quit (starts: $(starts); $(launchers))"
[ "$(starts)" -eq 3 ] || fail "the kiosk started $(starts) times, not 3"
[ "$(cat "$work/unit-name")" = "quaylo-kiosk@:$display.service" ] || fail "the session started $(cat "$work/unit-name")"
xhost | grep -qx 'SI:localuser:nobody' || fail "the display was not granted to the kiosk's account: $(xhost)"
# Its default button starts the unit again.
xdotool windowfocus --sync "$(launcher)" key Return
wait_for '[ "$(starts)" -eq 4 ]' || fail "the launcher's default did not start the kiosk again ($(launchers))"
end_session
stopped || fail "the session's end left the kiosk's unit running: $(cat "$work/systemctl-calls")"
echo "session: the kiosk runs as its unit on this display; a crash restarts it; the administrator's quit brings the launcher, which starts it again; the session's end stops it"

# A kiosk that keeps failing: the unit gives up after five starts, and the launcher comes.
run_session 1 1 1 1 1 1 1
wait_for '[ -n "$(launcher)" ]' || fail "no launcher after five failures (starts: $(starts); $(launchers))"
sleep 0.5
[ "$(starts)" -eq 5 ] || fail "the kiosk started $(starts) times, not 5"
grep -qx "reset-failed quaylo-kiosk@:$display.service" "$work/systemctl-calls" || fail "the failed unit is not reset before a start"
end_session
stopped || fail "the session's end, at the launcher, did not stop the kiosk's unit"
echo "session: five quick failures in a row bring the launcher instead of a sixth start"

# LightDM's wrapper: the kiosk session without the account's start-up files or the caller's
# environment.
home="$work/home"
mkdir -p "$home"
for file in .profile .xsessionrc .xprofile; do echo "touch '$work/sourced$file'" > "$home/$file"; done
printf '#!/bin/sh\nenv > "%s/environment"\n' "$work" > "$work/quaylo-session"
chmod +x "$work/quaylo-session"
HOME="$home" LD_PRELOAD=/nonexistent.so QUAYLO_SESSION_WATCH_INTERVAL=0 \
    sh "$(dirname "$session")/quaylo-session-wrapper" "$work/quaylo-session" 2>/dev/null
[ -s "$work/environment" ] || fail "the wrapper did not start the kiosk session"
ls "$work"/sourced.* >/dev/null 2>&1 && fail "the wrapper read the account's start-up files"
grep -q '^LD_PRELOAD=\|^QUAYLO_' "$work/environment" && fail "the caller's environment reached the session: $(cat "$work/environment")"
grep -qx "HOME=$home" "$work/environment" || fail "the session lost its home"
grep -qx "DISPLAY=$DISPLAY" "$work/environment" || fail "the session lost its display"
echo "session wrapper: the kiosk session starts clean, without the account's start-up files"
