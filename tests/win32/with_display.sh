#!/usr/bin/env bash
# Runs a command that starts Windows programs making windows, on a headless X server and in a
# Wine prefix of its own:
#   with_display.sh PREFIX COMMAND [ARGUMENT...]
# Wine's programs draw through the driver of the prefix's desktop, which the first program of a
# session picks: a prefix shared with tests that run without a display would have none.
# LAUNCHER_TEST_SCREEN sets the screen (WIDTHxHEIGHTxDEPTH, 1024x768x24 unless set).
set -euo pipefail
mkdir -p "$(dirname "$1")"
export WINEPREFIX=$1
shift
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 "${LAUNCHER_TEST_SCREEN:-1024x768x24}" -nolisten tcp \
  3>"$display_file" 2>/dev/null &
xvfb_pid=$!
cleanup() {
  "$(command -v wineserver || echo /usr/lib/wine/wineserver)" -k 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  rm -f "$display_file"
}
trap cleanup EXIT
for _ in $(seq 100); do
  [[ -s $display_file ]] && break
  sleep 0.1
done
if [[ ! -s $display_file ]]; then
  echo "with_display: Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$display_file")"
"$@"
