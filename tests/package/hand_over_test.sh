#!/usr/bin/env bash
# Tavorix started for its windows replaces itself with tavorix-desktop, found at
# ../libexec/tavorix/ from its own file, in the same process and with the same arguments; and
# says so, exit 69, when that program is not there.
# usage: hand_over_test.sh TAVORIX
set -euo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$tmp/usr/bin" "$tmp/usr/libexec/tavorix"
cp "$1" "$tmp/usr/bin/Tavorix"

set +e
"$tmp/usr/bin/Tavorix" -m 2>"$tmp/err"
rc=$?
set -e
[[ $rc -eq 69 ]] || fail "without the windows program: exit $rc, expected 69"
grep -q "tavorix-desktop" "$tmp/err" || fail "the message does not name the program: $(cat "$tmp/err")"

# A stand-in for the windows program tells what it was started with.
cat >"$tmp/usr/libexec/tavorix/tavorix-desktop" <<STANDIN
#!/bin/sh
echo "\$\$ \$*" >"$tmp/started"
STANDIN
chmod +x "$tmp/usr/libexec/tavorix/tavorix-desktop"
"$tmp/usr/bin/Tavorix" -m &
pid=$!
wait "$pid"
[[ $(cat "$tmp/started") == "$pid -m" ]] ||
  fail "the windows program got '$(cat "$tmp/started")', expected '$pid -m' (same process)"
echo "hand-over ok"
