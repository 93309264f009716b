#!/usr/bin/env bash
# Builds the .deb from a built tree, unpacks it into a temporary folder (dpkg -x, nothing
# installed on the machine) and runs the packaged programs from there: their versions, the
# simulator and `Tavorix check` against it, the man pages, the desktop entries and the
# systemd user unit.
# usage: package_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
tmp=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The package, in a folder of its own: the build folder is left as it is.
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; fail "cpack"; }
debs=("$tmp"/out/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "one .deb expected, found: ${debs[*]}"
deb=${debs[0]}

# dpkg-shlibdeps found the libraries the programs are linked with.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libqt6core6 libqt6widgets6 libcurl4 libssl3 libcups2; do
  [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done

contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for f in ./usr/bin/Tavorix ./usr/bin/TavorixAgent ./usr/bin/tavorix-device-sim \
  ./usr/share/applications/tavorix.desktop ./usr/share/applications/tavorix-agent.desktop \
  ./usr/share/icons/hicolor/scalable/apps/tavorix.svg \
  ./usr/share/icons/hicolor/scalable/apps/tavorix-agent.svg \
  ./usr/share/man/man1/Tavorix.1 ./usr/share/man/man1/TavorixAgent.1 \
  ./usr/share/man/man1/tavorix-device-sim.1 ./usr/lib/systemd/user/tavorix.service \
  ./usr/libexec/tavorix/tavorix-desktop \
  ./usr/share/doc/tavorix-link/autostart/tavorix.desktop \
  ./usr/share/doc/tavorix-link/autostart/tavorix-agent.desktop; do
  grep -qx -- "$f" <<<"$contents" || fail "$f is not in the package"
done
# Neither way of starting at login is enabled by the package itself.
! grep -q '^\./etc/' <<<"$contents" || fail "the package installs into /etc: $(grep '^\./etc/' <<<"$contents")"

root=$tmp/root
dpkg -x "$deb" "$root"
bin=$root/usr/bin

# Per-user folders of their own; no display.
mkdir -p "$tmp/home/.config" "$tmp/run" "$tmp/in" "$tmp/out-replies"
chmod 700 "$tmp/run" "$tmp/in" "$tmp/out-replies"
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config XDG_RUNTIME_DIR=$tmp/run
export XDG_DATA_HOME=$tmp/home/.local/share XDG_DOCUMENTS_DIR=$tmp/home/Documents
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

for p in Tavorix TavorixAgent tavorix-device-sim; do
  v=$("$bin/$p" --version) || fail "$p --version"
  [[ $v =~ ^$p\ [0-9]+\.[0-9]+ ]] || fail "$p --version said: $v"
done

# The packaged simulator, and the packaged link program's check against it.
"$bin/tavorix-device-sim" --mode instant --port 0 --port-file "$tmp/sim.port" >"$tmp/sim.log" 2>&1 &
pids+=($!)
for _ in $(seq 200); do [[ -s $tmp/sim.port ]] && break; sleep 0.05; done
[[ -s $tmp/sim.port ]] || { cat "$tmp/sim.log"; fail "the packaged simulator did not start"; }
link=$bin/Tavorix
$link config set IP "127.0.0.1:$(cat "$tmp/sim.port")" >/dev/null
$link config set USER admin >/dev/null
printf '%s\n' admin | $link config set PASS - >/dev/null
$link config set DIRREQUESTS "$tmp/in" >/dev/null
$link config set DIRRESPONSES "$tmp/out-replies" >/dev/null
status=0
$link check >"$tmp/check.txt" 2>&1 || status=$?
cat "$tmp/check.txt"
[[ $status -eq 0 ]] || fail "Tavorix check ended with $status"
for row in device USER/PASS DIRREQUESTS DIRRESPONSES; do
  grep -Eq "^$row +ok " "$tmp/check.txt" || fail "check has no good $row row"
done

# The unit does not restart a link that ends because another one runs: its
# RestartPreventExitStatus is what a second `Tavorix --headless` ends with.
unit=$root/usr/lib/systemd/user/tavorix.service
"$link" --headless 2>"$tmp/first.log" &
pids+=($!)
for _ in $(seq 200); do grep -q "watching" "$tmp/first.log" && break; sleep 0.05; done
grep -q "watching" "$tmp/first.log" || { cat "$tmp/first.log"; fail "the packaged link did not start"; }
second=0
"$link" --headless 2>"$tmp/second.log" || second=$?
grep -q "another Tavorix is running" "$tmp/second.log" || { cat "$tmp/second.log"; fail "second start"; }
prevent=" $(sed -n 's/^RestartPreventExitStatus=//p' "$unit") "
[[ $prevent == *" $second "* ]] ||
  fail "a second start ended with $second; the unit says RestartPreventExitStatus=$prevent"
[[ $second -ne 0 && $second -ne 1 ]] || fail "another instance ends with $second, like a success or any failure"
# Nor one whose settings file others may write.
settings=$XDG_CONFIG_HOME/VXR/Tavorix5.ini
chmod 0666 "$settings"
refused=0
"$link" --headless 2>"$tmp/refused.log" || refused=$?
chmod 0600 "$settings"
grep -q "mend it with: chmod 600" "$tmp/refused.log" || { cat "$tmp/refused.log"; fail "open settings"; }
[[ $refused -ne 0 && $refused -ne 1 && $prevent == *" $refused "* ]] ||
  fail "open settings ended with $refused; the unit says RestartPreventExitStatus=$prevent"
grep -qx "ExecStart=/usr/bin/Tavorix --headless" "$unit" || fail "ExecStart: $(grep ExecStart "$unit")"

if command -v systemd-analyze >/dev/null; then
  # The unit as packaged, but pointing at the unpacked program and man pages (verify wants
  # both to exist).
  mkdir -p "$tmp/unit"
  sed "s|^ExecStart=/usr/bin/|ExecStart=$bin/|" "$unit" >"$tmp/unit/tavorix.service"
  MANPATH=$root/usr/share/man systemd-analyze verify "$tmp/unit/tavorix.service" >"$tmp/verify.log" 2>&1 ||
    { cat "$tmp/verify.log"; fail "systemd-analyze verify"; }
  [[ ! -s $tmp/verify.log ]] || { cat "$tmp/verify.log"; fail "systemd-analyze verify warned"; }
else
  echo "SKIPPED: systemd-analyze is not installed; the unit was not verified"
fi

# Man pages render without a groff warning.
for page in "$root"/usr/share/man/man1/*.1; do
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || fail "man $page"
  [[ -z $out ]] || fail "man $page: $out"
done

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root"/usr/share/applications/*.desktop \
    "$root"/usr/share/doc/tavorix-link/autostart/*.desktop || fail "desktop-file-validate"
else
  echo "SKIPPED: desktop-file-validate is not installed; the desktop entries were not checked"
fi
echo "package $(basename "$deb"): ok"
