#!/usr/bin/env bash
# The libraries a program loads (ldd) hold no Qt Widgets, Qt WebEngine or Qt Quick.
# usage: headless_libraries_test.sh PROGRAM
set -euo pipefail
libraries=$(ldd "$1")
grep -q 'libQt6Core' <<<"$libraries" || { echo "FAIL: ldd gave no Qt libraries: $libraries" >&2; exit 1; }
if forbidden=$(grep -E 'libQt6(Widgets|WebEngine|Quick|Qml)' <<<"$libraries"); then
  echo "FAIL: $1 loads libraries it must do without:" >&2
  echo "$forbidden" >&2
  exit 1
fi
echo "$libraries"
