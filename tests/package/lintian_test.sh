#!/usr/bin/env bash
# Builds the .deb packages from a built tree and runs lintian on them, as a Debian maintainer
# would: no error and no warning; an informational or pedantic tag is accepted only when the
# README lists it with its reason (section "What lintian still says"). Skipped (77) without
# lintian.
# usage: lintian_test.sh BUILD_DIR README
set -euo pipefail
build=$(cd "$1" && pwd)
readme=$2
if ! command -v lintian >/dev/null; then
  echo "SKIP: lintian is not installed (scripts/setup installs it)"
  exit 77
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; fail "cpack"; }
debs=("$tmp"/out/*.deb)
[[ ${#debs[@]} -eq 3 ]] || fail "three packages expected, found: ${debs[*]}"

# lintian's own exit status depends on its --fail-on level; the tags are judged here.
lintian --pedantic --display-info --no-tag-display-limit --fail-on none "${debs[@]}" \
  >"$tmp/lintian.txt" 2>"$tmp/lintian.err" || fail "lintian did not run: $(cat "$tmp/lintian.err")"
cat "$tmp/lintian.txt"

if grep -E '^[EW]: ' "$tmp/lintian.txt"; then
  fail "lintian reports errors or warnings (above)"
fi
accepted=$(sed -n '/^### What lintian still says/,/^##/p' "$readme")
[[ -n $accepted ]] || fail "the README has no section \"What lintian still says\""
unlisted=()
while read -r tag; do
  grep -qF -- "\`$tag\`" <<<"$accepted" || unlisted+=("$tag")
done < <(awk '/^[IP]: / {print $3}' "$tmp/lintian.txt" | sort -u)
[[ ${#unlisted[@]} -eq 0 ]] ||
  fail "lintian tags neither fixed nor listed with a reason in the README: ${unlisted[*]}"
echo "lintian: no error, no warning; other tags as listed in the README"
