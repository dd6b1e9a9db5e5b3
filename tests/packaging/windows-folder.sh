#!/bin/sh
# The Windows folder as it goes onto a PC (cmake --install of the build tree into a folder of its
# own) runs under Wine with nothing else: each program finds every DLL it loads there, and the
# kiosk and the settings editor load their Qt platform plugin from it and stay up.
# Usage: windows-folder.sh BUILD_DIR. Needs WINEPREFIX (a prepared prefix) and DISPLAY.
set -eu
build=$1
# Wine, with a second try when it failed to start a program at all.
wine_run=$(cd "$(dirname "$0")/../../scripts" && pwd)/wine-run
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/Quaylo" >/dev/null
cd "$work/Quaylo"
# Nothing from the build tree or the kit on the way.
unset WINEPATH
export WINEDEBUG=err+module QT_QPA_PLATFORM=windows

fail() {
  echo "FAILED: $*"
  for program in QuayloSC.exe Quaylo.exe QuayloConfig.exe; do wine taskkill /f /im "$program" >/dev/null 2>&1 || true; done
  cat "$work/err" 2>/dev/null || true
  exit 1
}
loaded_everything() {
  ! grep -E "import_dll|Qt platform plugin" "$work/err"
}
run() {
  "$wine_run" "$@" >"$work/out" 2>"$work/err" </dev/null
}

for program in quaylo-registry.exe quaylo-journal.exe; do
  run "$program" --help || fail "$program --help"
  grep -qi usage "$work/out" || fail "$program printed no usage"
  loaded_everything || fail "$program"
  echo "ok: $program"
done
# Its --help is Qt's, which shows a message box where no console is attached: a refused option instead.
status=0
run quaylo-diag.exe --timeout x || status=$?
if [ "$status" -ne 2 ] || ! grep -q -- "--timeout wants seconds" "$work/err"; then
  fail "quaylo-diag.exe --timeout x"
fi
loaded_everything || fail "quaylo-diag.exe"
echo "ok: quaylo-diag.exe"
run Shutdown.exe || fail "Shutdown.exe without a request"
loaded_everything || fail "Shutdown.exe"
echo "ok: Shutdown.exe"

# The long-running ones: still up after a while, then ended (the launcher's own end would leave the
# program running).
end() {
  wine taskkill /f /im "$1" >/dev/null 2>&1 || true
  wait "$pid" 2>/dev/null || true
}
stays_up() {
  program=$1
  attempt=1
  while :; do
    wine "$program" >"$work/out" 2>"$work/err" </dev/null &
    pid=$!
    sleep 8
    kill -0 "$pid" 2>/dev/null && break
    if ! wine_start_failed || [ "$attempt" -ge 3 ]; then fail "$program ended by itself"; fi
    attempt=$((attempt + 1))
  done
  loaded_everything || fail "$program"
}
stays_up QuayloSC.exe
end QuayloSC.exe
echo "ok: QuayloSC.exe"
stays_up Quaylo.exe
# Its logon screen comes onto the X server.
tries=0
until xdotool search --name 'C56A08C9-6AD1-49C2-BBCE-838333873DAE' >/dev/null; do # a pattern: no braces
  tries=$((tries + 1))
  [ "$tries" -lt 300 ] || fail "no logon screen of Quaylo.exe"
  sleep 0.1
done
end Quaylo.exe
echo "ok: Quaylo.exe"
stays_up QuayloConfig.exe
end QuayloConfig.exe
echo "ok: QuayloConfig.exe"
