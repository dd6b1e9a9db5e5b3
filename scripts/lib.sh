# shellcheck shell=bash
# Sourced by the scripts (bash): waits that fail with what they waited for, a private X server,
# and a private network namespace when the server's fixed port is taken here.

# wait_for SECONDS WHAT COMMAND...: runs COMMAND every 0.1 s until it succeeds. When SECONDS have
# passed, says on standard error what it waited for and fails.
wait_for() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "== gave up after ${seconds} s waiting for $what" >&2
      return 1
    fi
    sleep 0.1
  done
}

# start_private_xvfb FOLDER: an X server of its own on a free display, 1280x800; sets XVFB_PID
# and XVFB_DISPLAY (":N"). The caller ends it.
# shellcheck disable=SC2034 # both are for the caller
start_private_xvfb() {
  local folder=$1
  # A display file left by an earlier server would be read before this one writes its own.
  : >"$folder/display"
  # -noreset: a server that resets whenever its last client leaves refuses connections meanwhile.
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$folder/display" 2>/dev/null &
  XVFB_PID=$!
  wait_for 10 "the private X server to come up" test -s "$folder/display"
  XVFB_DISPLAY=":$(cat "$folder/display")"
}

# run_privately_if_port_taken PORT SCRIPT [ARGUMENTS...]: when PORT is taken here, runs SCRIPT
# again in a network namespace of its own with only a loopback, instead of going on here.
# QUAYLO_PRIVATE_NETWORK marks that second run.
run_privately_if_port_taken() {
  local port=$1
  shift
  [ -n "${QUAYLO_PRIVATE_NETWORK:-}" ] && return 0
  ss -ltun 2>/dev/null | grep -qE ":$port\b" || return 0
  echo "== port $port is taken: running in a private network namespace"
  # shellcheck disable=SC2016 # expanded by the inner shell
  exec unshare --net bash -c 'ip link set lo up && QUAYLO_PRIVATE_NETWORK=1 exec bash "$0" "$@"' "$@"
}

# wine_null_modem_pairs FOLDER COUNT: COUNT linked pairs of pseudo-terminals, each pair two COM
# ports of the Wine prefix in WINEPREFIX (COM1=COM2, COM3=COM4, ...), for the tests' serial lines;
# exports QUAYLO_NULL_MODEM_PAIRS and sets NULL_MODEM_PIDS (the caller ends them). Restarts the
# wineserver: Wine reads its port list at start only.
# shellcheck disable=SC2034 # NULL_MODEM_PIDS is for the caller
wine_null_modem_pairs() {
  local folder=$1 count=$2 pair device own list=""
  NULL_MODEM_PIDS=()
  for pair in $(seq "$count"); do
    device=$((2 * pair - 1))
    own=$((2 * pair))
    socat "pty,rawer,link=$folder/com$device" "pty,rawer,link=$folder/com$own" 2>/dev/null &
    NULL_MODEM_PIDS+=($!)
    wait_for 10 "the pseudo-terminals of COM$device and COM$own" test -e "$folder/com$own" -a -e "$folder/com$device"
    # Held open: socat ends its pair when one side is closed the last time.
    sleep infinity 3<>"$folder/com$device" 4<>"$folder/com$own" &
    NULL_MODEM_PIDS+=($!)
    for port in "$device" "$own"; do
      wine reg add 'HKLM\Software\Wine\Ports' /v "COM$port" /d "$(readlink -f "$folder/com$port")" /f </dev/null >/dev/null 2>&1
    done
    list+="${list:+;}COM$device=COM$own"
  done
  wineserver -k
  wineserver -w
  export QUAYLO_NULL_MODEM_PAIRS=$list
}

# firefox_cookies FILE [make]: with "make", a Firefox cookie store holding one cookie; else how
# many cookies FILE holds. For the checks of the browser clean-up.
firefox_cookies() {
  /usr/bin/python3 -c '
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
if len(sys.argv) > 2:
    db.executescript("CREATE TABLE moz_cookies (id INTEGER PRIMARY KEY, host TEXT, name TEXT, value TEXT);"
                     "INSERT INTO moz_cookies (host, name, value) VALUES (\".bank.example\", \"sid\", \"secret\");")
    db.commit()
else:
    print(db.execute("SELECT count(*) FROM moz_cookies").fetchone()[0])' "$@"
}
