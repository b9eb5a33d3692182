#!/usr/bin/env bash
# Checks a built launcher.exe as it ships:
#   check_client_executable.sh EXE MAGIC LAUNCHER_TOOL SKIN_DIR
# MAGIC is the optional header's magic (010b: PE32 for i686, 020b: PE32+ for x86_64). The
# executable must import system libraries only (no MinGW runtime beside it), carry its icon
# as resource 128, its manifest (asInvoker, per-monitor DPI aware, common controls 6) and version information, and the
# publisher's tool must pack it and read its package back.
set -euo pipefail
exe=$1 magic=$2 tool=$3 skin=$4
fail() {
  echo "check_client_executable: $exe: $*" >&2
  exit 1
}

headers=$(x86_64-w64-mingw32-objdump -p "$exe")
grep -Eq "^Magic[[:space:]]+$magic\b" <<<"$headers" || fail "optional header magic is not $magic"
grep -q "Subsystem.*Windows GUI" <<<"$headers" || fail "not a GUI program"
imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z' | sort -u)
system_libraries="advapi32.dll crypt32.dll gdi32.dll gdiplus.dll kernel32.dll msvcrt.dll
  ole32.dll oleaut32.dll shell32.dll shlwapi.dll user32.dll version.dll wininet.dll wintrust.dll
  ws2_32.dll comctl32.dll msimg32.dll urlmon.dll"
for library in $imports; do
  grep -qw -- "$library" <<<"$system_libraries" || fail "imports $library"
done

resources=$(x86_64-w64-mingw32-windres -i "$exe" -O rc)
grep -q "^128 14 /\* RT_GROUP_ICON \*/" <<<"$resources" || fail "no icon resource 128"
grep -q "^1 24 /\* RT_MANIFEST \*/" <<<"$resources" || fail "no manifest"
grep -q 'requestedExecutionLevel level=""asInvoker""' <<<"$resources" || fail "not asInvoker"
# Per-monitor DPI aware where the system knows it, system DPI aware before; the common
# controls of version 6.
grep -q '<dpiAware[^>]*>true/pm</dpiAware>' <<<"$resources" || fail "not DPI aware"
grep -q '<dpiAwareness[^>]*>PerMonitorV2, PerMonitor</dpiAwareness>' <<<"$resources" ||
  fail "not per-monitor DPI aware"
grep -q 'name=""Microsoft.Windows.Common-Controls"" version=""6.0.0.0""' <<<"$resources" ||
  fail "no dependency on the common controls 6"
grep -q "^1 VERSIONINFO" <<<"$resources" || fail "no version information"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tool" pack "$exe" "$skin" -o "$work/packed.exe" >/dev/null || fail "cannot be packed"
"$tool" check "$work/packed.exe" >"$work/check.txt" || fail "its package does not read back"
echo "check_client_executable: $exe is a static $magic client with manifest, icon and version"
