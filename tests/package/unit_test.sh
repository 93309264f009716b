#!/bin/bash
# The systemd user unit as this build tree configures it: a notify service with a watchdog,
# not restarted on the statuses with which the built program refuses to run, and
# `systemd-analyze verify` has nothing to say about it (its ExecStart names the built program,
# MANPATH the man pages of the source).
# usage: unit_test.sh UNIT TAVORIX MANDIR
set -euo pipefail
unit=$1 link=$2 mandir=$3
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

grep -qx "ExecStart=$link --headless" "$unit" || fail "ExecStart: $(grep ExecStart= "$unit")"
for line in Type=notify NotifyAccess=main; do
  grep -qx "$line" "$unit" || fail "the unit has no $line"
done
# Above the longest step between two pets: a device call, 40 s at most.
watchdog=$(sed -n 's/^WatchdogSec=//p' "$unit")
[[ $watchdog =~ ^[0-9]+$ && $watchdog -gt 40 ]] || fail "WatchdogSec=$watchdog"

# A restart cannot mend a wrong command line nor settings others may write.
prevent=" $(sed -n 's/^RestartPreventExitStatus=//p' "$unit") "
export HOME=$tmp XDG_CONFIG_HOME=$tmp/config XDG_RUNTIME_DIR=$tmp/run QT_QPA_PLATFORM=offscreen
mkdir -p "$tmp/config/VXR" "$tmp/run"
chmod 0700 "$tmp/run"
refused() { # CAUSE EXPECTED-TEXT ARGS...: the program ends at once, with a status the unit lists
  local cause=$1 text=$2 status=0
  shift 2
  "$link" "$@" 2>"$tmp/refused.log" || status=$?
  grep -q -- "$text" "$tmp/refused.log" || { cat "$tmp/refused.log"; fail "$cause"; }
  [[ $status -ne 0 && $status -ne 1 && $prevent == *" $status "* ]] ||
    fail "$cause: ended with $status; the unit says RestartPreventExitStatus=$prevent"
}
refused "a wrong --stop-grace" "stop-grace takes whole seconds" --headless --stop-grace never
touch "$tmp/config/VXR/Tavorix5.ini"
chmod 0666 "$tmp/config/VXR/Tavorix5.ini"
refused "settings others may write" "mend it with: chmod 600" --headless

if ! command -v systemd-analyze >/dev/null; then
  echo "SKIPPED: systemd-analyze is not installed (scripts/setup installs systemd); the unit was not verified"
  exit 77
fi
mkdir -p "$tmp/man/man1"
cp "$mandir"/*.1 "$tmp/man/man1/"
MANPATH=$tmp/man systemd-analyze verify "$unit" >"$tmp/verify.log" 2>&1 ||
  { cat "$tmp/verify.log"; fail "systemd-analyze verify"; }
[[ ! -s $tmp/verify.log ]] || { cat "$tmp/verify.log"; fail "systemd-analyze verify warned"; }
echo "the unit is verified"
