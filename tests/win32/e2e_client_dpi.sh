#!/usr/bin/env bash
# End to end under Wine at 192 DPI (200 %): the packed win64 client's launcher pair is twice
# the skin's size and its buttons are where the doubled picture shows them.
#   e2e_client_dpi.sh WINE_RUN LAUNCHER_TOOL CLIENT_EXE SKIN_DIR PROBE_EXE OUT_DIR
# Runs inside with_display.sh, whose Wine prefix is this test's own: the DPI set here is a
# setting of the prefix, which no other test sees.
set -euo pipefail
wine_run=$1 tool=$2 client=$3 skin=$4 probe_exe=$5 out=$6
export WINEDEBUG=-all
scale=2
close_caption=client
close_text="确定要退出游戏吗？"

fail() {
  echo "e2e_client_dpi: $*" >&2
  exit 1
}

# shellcheck source=probe_session.sh
source "$(dirname "$0")/probe_session.sh"

# This Wine takes the display's DPI from the user's desktop settings.
"$wine_run" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d $((96 * scale)) \
  /f >/dev/null || fail "the DPI could not be set"

rm -rf "$out"
mkdir -p "$out/work"
"$tool" pack "$client" "$skin" -o "$out/work/client.exe" >/dev/null
read -r skin_width skin_height < <(identify -format '%w %h\n' "$skin/config/main1.png")
(cd "$out/work" && exec "$wine_run" client.exe) &
client_pid=$!

# "HWND PID LEFT TOP RIGHT BOTTOM LAYERED SIZEABLE" of each window of the pair.
launcher_pair() { probe windows | awk '$8 == 0'; }
has_launcher_pair() { [[ $(launcher_pair | wc -l) -eq 2 ]]; }
await 120 has_launcher_pair || fail "no launcher pair"
while read -r _ _ left top right bottom _; do
  (((right - left) == scale * skin_width && (bottom - top) == scale * skin_height)) ||
    fail "a launcher window of $((right - left))x$((bottom - top)) at $((96 * scale)) DPI"
done < <(launcher_pair)
echo "e2e_client_dpi: the launcher pair is $((scale * skin_width))x$((scale * skin_height))"

# The minimize button ([link2], 28 x 26 at 636,22 of the picture), clicked at its centre.
for hwnd in $(launcher_pair | cut -d' ' -f1); do
  [[ $(probe window "$hwnd" | cut -d' ' -f3) == 0 ]] && layered=$hwnd
done
read -r pair_left pair_top _ < <(probe window "$layered" | cut -d' ' -f4-7)
click_button() {  # X Y WIDTH HEIGHT: the button in the picture
  probe click $((pair_left + scale * ($1 + $3 / 2))) $((pair_top + scale * ($2 + $4 / 2))) ||
    fail "no click at the button at $1,$2"
}
is_minimized() { [[ $(probe window "$layered" | cut -d' ' -f2) == 1 ]]; }
click_button 636 22 28 26
await 30 is_minimized || fail "a click at the minimize button's scaled centre did not minimize"
echo "e2e_client_dpi: a click at the scaled minimize button minimizes the launcher"

# Back from the taskbar, the close button ([link3], at 666,22) asks; OK ends the client.
probe post "$layered" 274 61728 0  # WM_SYSCOMMAND, SC_RESTORE
await 30 eval '! is_minimized' || fail "the launcher did not come back from the taskbar"
sleep 1
click_button 666 22 28 26
await 60 probe answer "$close_caption" ok >"$out/answer.txt" || fail "no close question"
[[ $(<"$out/answer.txt") == "$close_text" ]] || fail "the close question says $(<"$out/answer.txt")"
timeout 60 tail --pid="$client_pid" -f /dev/null || fail "still running after the launcher closed"
echo "e2e_client_dpi: a click at the scaled close button asks, and OK ends the client"
