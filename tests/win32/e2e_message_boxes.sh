#!/usr/bin/env bash
# End to end under Xvfb: the packed win64 launcher.exe runs its start-up steps.
#   e2e_message_boxes.sh WINE_RUN PACKED_CLIENTS PROBE_EXE OUT_DIR
# A client without a package, without config/cg.txt or without config/main1.png shows its
# message box: found by its caption, photographed, its text read back through the box's own
# window, answered with Enter, after which the client ends with a failure. (The whole client's
# start-up is seen by e2e_client_windows.sh, where it goes on to its windows.)
# Wine runs in a prefix of this test's own, so that its desktop is on this display; its
# dialog font is linked to a CJK font (fonts-wqy-microhei), so that the boxes show their text.
set -euo pipefail
wine_run=$1 packed=$2 probe=$3 out=$4
caption="启动失败"
mkdir -p "$out"
export WINEPREFIX="$out/wineprefix"
export WINEDEBUG=-all

fail() {
  echo "e2e_message_boxes: $*" >&2
  exit 1
}

display_file="$out/display"
: >"$display_file"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb_pid=$!
cleanup() {
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 100); do
  [[ -s $display_file ]] && break
  sleep 0.1
done
[[ -s $display_file ]] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$display_file")"
"$wine_run" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
  /v Tahoma /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f >/dev/null

# The visible window with this caption. Its UTF-8 title (_NET_WM_NAME) is compared here: a
# host without a Chinese locale gets no usable legacy title to search by.
find_window() {  # CAPTION TIMEOUT_SECONDS
  local deadline=$((SECONDS + $2)) window
  while ((SECONDS < deadline)); do
    for window in $(xdotool search --onlyvisible --name . 2>/dev/null); do
      if [[ $(xdotool getwindowname "$window" 2>/dev/null) == "$1" ]]; then
        echo "$window"
        return 0
      fi
    done
    sleep 0.5
  done
  return 1
}

# Pixels of the window's area on a screenshot that are not all one colour.
assert_drawn() {  # SHOT WINDOW
  eval "$(xdotool getwindowgeometry --shell "$2")"
  local deviation
  deviation=$(convert "$1" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" -colorspace gray \
    -format '%[fx:standard_deviation]' info:)
  awk -v d="$deviation" 'BEGIN { exit !(d > 0.01) }' || fail "$1: the box is not drawn"
}

check_message_box() {  # CLIENT EXPECTED_TEXT
  local client=$1 expected=$2 work
  work=$(mktemp -d "$out/run-XXXXXX")
  (cd "$work" && exec "$wine_run" "$packed/$client.exe") &
  local client_pid=$!
  local window
  window=$(find_window "$caption" 120) ||
    fail "$client: no window captioned $caption"
  sleep 1  # let the box draw itself
  import -window root "$out/$client.png"
  assert_drawn "$out/$client.png" "$window"
  local text
  text=$("$wine_run" "$probe" "$caption" | tr -d '\r')
  [[ $text == "$expected" ]] || fail "$client: the box says '$text', not '$expected'"
  xdotool windowfocus --sync "$window" key --clearmodifiers Return
  local status=0
  timeout 60 tail --pid="$client_pid" -f /dev/null || fail "$client: still running after Enter"
  wait "$client_pid" || status=$?
  [[ $status -eq 1 ]] || fail "$client: ended with $status, not 1"
  rm -rf "$work"
  echo "e2e_message_boxes: $client shows '$text' ($out/$client.png)"
}

check_message_box no_package "没有附加配置文件,请打包配置文件"
check_message_box no_config "读取ini文件失败"
check_message_box no_background "读取图片失败"
