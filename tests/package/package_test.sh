#!/usr/bin/env bash
# Builds the .deb packages from a built tree (the core, the windows, the simulator), unpacks
# them into a temporary folder (dpkg -x, nothing installed on the machine) and runs the
# packaged programs from there: their versions, the simulator and `Tavorix check` against it,
# the man pages, the desktop entries and the systemd user unit. Then the upgrade from the
# single package of 5.0 into a scratch root (dpkg --root), and both faces of the link there.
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

# The packages, in a folder of their own: the build folder is left as it is.
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; fail "cpack"; }
one() {
  local found=("$tmp"/out/"$1"_*.deb)
  [[ ${#found[@]} -eq 1 && -f ${found[0]} ]] || fail "one $1 package expected, found: ${found[*]}"
  echo "${found[0]}"
}
core=$(one tavorix-link)
desktop=$(one tavorix-desktop)
sim=$(one tavorix-device-sim)
version=$(dpkg-deb -f "$core" Version)

# dpkg-shlibdeps found the libraries the programs are linked with; the core does without the
# widgets and the browser, and the desktop goes with the core of its own version.
depends_core=$(dpkg-deb -f "$core" Depends)
for lib in libc6 libqt6core6 libcurl4 libssl3 libcups2; do
  [[ $depends_core == *"$lib"* ]] || fail "tavorix-link Depends lacks $lib: $depends_core"
done
[[ $depends_core != *widgets* && $depends_core != *webengine* ]] ||
  fail "tavorix-link depends on the windows: $depends_core"
depends_desktop=$(dpkg-deb -f "$desktop" Depends)
for dep in "tavorix-link (= $version)" libqt6widgets6 libqt6webenginewidgets6; do
  [[ $depends_desktop == *"$dep"* ]] || fail "tavorix-desktop Depends lacks $dep: $depends_desktop"
done
for deb in "$desktop" "$sim"; do
  for field in Replaces Breaks; do
    [[ $(dpkg-deb -f "$deb" $field) == "tavorix-link (<< $version)" ]] ||
      fail "$(basename "$deb") $field: $(dpkg-deb -f "$deb" $field)"
  done
done

contains() {
  local contents
  contents=$(dpkg-deb -c "$1" | awk '{print $NF}')
  shift
  for f in "$@"; do
    grep -qx -- "$f" <<<"$contents" || fail "$f is not in the package"
  done
  # Neither way of starting at login is enabled by a package itself.
  ! grep -q '^\./etc/' <<<"$contents" || fail "a package installs into /etc"
}
contains "$core" ./usr/bin/Tavorix ./usr/share/man/man1/Tavorix.1.gz \
  ./usr/lib/systemd/user/tavorix.service ./usr/share/doc/tavorix-link/integration.md
contains "$desktop" ./usr/bin/TavorixAgent ./usr/libexec/tavorix/tavorix-desktop \
  ./usr/share/applications/tavorix.desktop ./usr/share/applications/tavorix-agent.desktop \
  ./usr/share/icons/hicolor/scalable/apps/tavorix.svg \
  ./usr/share/icons/hicolor/scalable/apps/tavorix-agent.svg \
  ./usr/share/man/man1/TavorixAgent.1.gz \
  ./usr/share/doc/tavorix-desktop/autostart/tavorix.desktop \
  ./usr/share/doc/tavorix-desktop/autostart/tavorix-agent.desktop
contains "$sim" ./usr/bin/tavorix-device-sim ./usr/share/man/man1/tavorix-device-sim.1.gz

root=$tmp/root
for deb in "$core" "$desktop" "$sim"; do dpkg -x "$deb" "$root"; done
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
first=$!
pids+=($first)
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
for page in "$root"/usr/share/man/man1/*.1.gz; do
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || fail "man $page"
  [[ -z $out ]] || fail "man $page: $out"
done

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root"/usr/share/applications/*.desktop \
    "$root"/usr/share/doc/tavorix-desktop/autostart/*.desktop || fail "desktop-file-validate"
else
  echo "SKIPPED: desktop-file-validate is not installed; the desktop entries were not checked"
fi
# An upgrade from the single package of 5.0 (its layout: every program, the windows inside
# Tavorix, the autostart entries in its own documentation), into a scratch root: the three
# packages take over its files only because they say they replace it.
old=$tmp/old
cp -a "$root" "$old"
rm -r "$old/usr/libexec"
mkdir -p "$old/usr/share/doc/tavorix-link" "$old/DEBIAN"
mv "$old/usr/share/doc/tavorix-desktop/autostart" "$old/usr/share/doc/tavorix-link/"
# The split packages' own changelog and copyright did not exist then.
rm -r "$old/usr/share/doc/tavorix-desktop" "$old/usr/share/doc/tavorix-device-sim"
cat >"$old/DEBIAN/control" <<CONTROL
Package: tavorix-link
Version: 5.0
Architecture: $(dpkg-deb -f "$core" Architecture)
Maintainer: $(dpkg-deb -f "$core" Maintainer)
Description: the single package of 5.0
CONTROL
dpkg-deb --root-owner-group -b "$old" "$tmp/tavorix-link_5.0.deb" >/dev/null
scratch=$tmp/scratch
mkdir -p "$scratch/var/lib/dpkg/info" "$scratch/var/lib/dpkg/updates"
touch "$scratch/var/lib/dpkg/status"
in_scratch() { dpkg --root="$scratch" --force-depends --force-not-root --log=/dev/null "$@"; }
in_scratch -i "$tmp/tavorix-link_5.0.deb" >"$tmp/old.log" 2>&1 || { cat "$tmp/old.log"; fail "installing 5.0"; }
# The split-off packages first, while 5.0 still holds their files: Replaces lets them take the
# files over, Breaks lets dpkg deconfigure 5.0 until the new core comes.
in_scratch --auto-deconfigure -i "$desktop" "$sim" "$core" >"$tmp/upgrade.log" 2>&1 ||
  { cat "$tmp/upgrade.log"; fail "the upgrade from 5.0"; }
grep -q "Replacing files in old package tavorix-link (5.0)" "$tmp/upgrade.log" ||
  { cat "$tmp/upgrade.log"; fail "the new packages did not take over 5.0's files"; }
for p in tavorix-link tavorix-desktop tavorix-device-sim; do
  state=$(dpkg-query --admindir="$scratch/var/lib/dpkg" -W -f '${Version} ${db:Status-Status}' "$p")
  [[ $state == "$version installed" ]] || fail "$p after the upgrade: $state"
done
[[ ! -e $scratch/usr/share/doc/tavorix-link/autostart ]] || fail "5.0's autostart entries stayed"

# Both faces of the upgraded link: the headless one, and the windows one that Tavorix hands
# over to, answering a sale (the first link is stopped: one link per user).
kill -TERM "$first"
wait "$first" || true
up=$scratch/usr/bin/Tavorix
"$up" --version | grep -q "^Tavorix " || fail "the upgraded Tavorix --version"
"$up" --headless 2>"$tmp/up-headless.log" &
headless=$!
pids+=($headless)
for _ in $(seq 200); do grep -q "watching" "$tmp/up-headless.log" && break; sleep 0.05; done
grep -q "watching" "$tmp/up-headless.log" || { cat "$tmp/up-headless.log"; fail "upgraded headless"; }
kill -TERM "$headless"
wait "$headless" || fail "the upgraded headless link did not stop cleanly"
QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 "$up" -m 2>"$tmp/up-desktop.log" &
windows=$!
pids+=($windows)
printf '100\r\n' >"$tmp/V9.tmp" && mv "$tmp/V9.tmp" "$tmp/in/V9.txt"
for _ in $(seq 1200); do [[ -e $tmp/out-replies/V9.OK ]] && break; sleep 0.05; done
[[ -e $tmp/out-replies/V9.OK ]] || { cat "$tmp/up-desktop.log"; fail "the upgraded windows program answered no sale"; }
kill -TERM "$windows"
wait "$windows" || fail "the upgraded windows program did not stop cleanly"

echo "packages $(basename "$core") $(basename "$desktop") $(basename "$sim"): ok"
