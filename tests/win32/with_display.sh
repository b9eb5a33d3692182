#!/usr/bin/env bash
# Runs a command that starts Windows programs making windows, on a headless X server and in a
# Wine prefix of its own:
#   with_display.sh PREFIX COMMAND [ARGUMENT...]
# Wine's programs draw through the driver of the prefix's desktop, which the first program of a
# session picks: a prefix shared with tests that run without a display would have none.
# LAUNCHER_TEST_SCREEN sets the screen (WIDTHxHEIGHTxDEPTH, 1024x768x24 unless set).
# LAUNCHER_TEST_MONITORS=COUNT makes it COUNT monitors of that size side by side instead, each
# a monitor of its own to Wine (Xorg's dummy driver; an Xvfb screen is one monitor to Wine).
set -euo pipefail
mkdir -p "$(dirname "$1")"
export WINEPREFIX=$1
shift
screen=${LAUNCHER_TEST_SCREEN:-1024x768x24}
scratch=$(mktemp -d)
display_file=$scratch/display-number
if [[ -n ${LAUNCHER_TEST_MONITORS:-} ]]; then
  "$(dirname "$0")/../support/xorg_monitors.sh" 3 "$scratch" "$LAUNCHER_TEST_MONITORS" \
    "${screen%x*}" 3>"$display_file" &
else
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$display_file" 2>/dev/null &
fi
server_pid=$!
cleanup() {
  "$(command -v wineserver || echo /usr/lib/wine/wineserver)" -k 2>/dev/null || true
  kill "$server_pid" 2>/dev/null || true
  wait "$server_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
for _ in $(seq 200); do
  [[ -s $display_file ]] && break
  sleep 0.1
done
if [[ ! -s $display_file ]]; then
  echo "with_display: the X server did not start" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$display_file")"
"$@"
