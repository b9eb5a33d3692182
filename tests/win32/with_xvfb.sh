#!/usr/bin/env bash
# Runs a command with a display of its own (Xvfb) and a Wine prefix of its own, so that the
# windows it makes live on that display and its Wine desktop (with the notification area)
# starts there, apart from the other tests' prefix.
#   with_xvfb.sh PREFIX_DIR COMMAND...
set -euo pipefail
prefix=$1
shift
mkdir -p "$(dirname "$prefix")"
export WINEPREFIX=$prefix

display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb_pid=$!
cleanup() {
  WINEPREFIX=$prefix /usr/lib/wine/wineserver -k 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  rm -f "$display_file"
}
trap cleanup EXIT
for _ in $(seq 100); do
  [[ -s $display_file ]] && break
  sleep 0.1
done
[[ -s $display_file ]] || {
  echo "with_xvfb: Xvfb did not start" >&2
  exit 1
}
export DISPLAY=":$(head -n1 "$display_file")"
"$@"
