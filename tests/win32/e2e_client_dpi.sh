#!/usr/bin/env bash
# End to end under Wine at 192 DPI (200 %): the packed win64 client's launcher pair is twice
# the skin's size and its buttons are where the doubled picture shows them; the game window
# fills the work area in device pixels, its title-bar buttons and frame are twice the skin's.
#   e2e_client_dpi.sh WINE_RUN LAUNCHER_TOOL CLIENT_EXE SKIN_DIR PROBE_EXE OUT_DIR
# Runs inside with_display.sh, whose Wine prefix is this test's own: the DPI set here is a
# setting of the prefix, which no other test sees; and inside with_demo_platform.sh
# (LAUNCHER_DEMO_PLATFORM_URL), which serves the game's pages.
set -euo pipefail
wine_run=$1 tool=$2 client=$3 skin=$4 probe_exe=$5 out=$6
url=$LAUNCHER_DEMO_PLATFORM_URL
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
# The demo skin, pointed at this run's platform.
cp -r "$skin" "$out/skin"
sed -i "s|http://127.0.0.1:8765|$url|g; s|^port=8765\$|port=${url##*:}|" \
  "$out/skin/config/cg.txt"
"$tool" pack "$client" "$out/skin" -o "$out/work/client.exe" >/dev/null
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

# A start address into the game opens the game window maximized: the work area, in device
# pixels.
game_window() { probe windows | awk '$7 == 0 && $8 == 1'; }
has_game_window() { [[ -n $(game_window) ]]; }
(cd "$out/work" && exec "$wine_run" client.exe "$url/game/play?skey=42&from=e2e-dpi") &
await 120 has_game_window || fail "no game window"
read -r game _ left top right bottom _ < <(game_window)
work_area=$(probe work-area)
[[ "$left $top $right $bottom" == "$work_area" ]] ||
  fail "the maximized game window at $left $top $right $bottom is not the work area $work_area"
echo "e2e_client_dpi: maximized, the game window is the work area $work_area"

# The minimize button ([gamebutton4]: 28 x 26 at 84 from the right edge, maximized without a
# frame), clicked at its scaled centre; back from the taskbar it is maximized again.
is_game_minimized() { [[ $(probe window "$game" | cut -d' ' -f2) == 1 ]]; }
game_at() { probe window "$game" | cut -d' ' -f4-7; }
is_game_at() { [[ $(game_at) == "$1" ]]; }  # "LEFT TOP RIGHT BOTTOM"
probe click $((right - scale * (84 - 28 / 2))) $((top + scale * 26 / 2)) ||
  fail "no click at the game window's minimize button"
await 30 is_game_minimized || fail "a click at the scaled minimize button did not minimize the game"
probe post "$game" 274 61728 0  # WM_SYSCOMMAND, SC_RESTORE
await 30 eval '! is_game_minimized' || fail "the game window did not come back from the taskbar"
await 30 is_game_at "$work_area" || fail "back from the taskbar at $(game_at)"
echo "e2e_client_dpi: a click at the game window's scaled minimize button minimizes it"

# Restored by a double click on the title band, the window is the game's minimum size
# (1000 x 640) at the scale, and its frame's hit tests are twice the skin's: a 3-pixel frame,
# a 27-pixel title band. Codes: 1 client, 2 caption, 10 left, 13 top left, 17 bottom right.
probe double-click $((left + scale * 300)) $((top + scale * 15)) ||
  fail "the double click could not be made"
await 30 eval '! is_game_at "$work_area"' || fail "the double click did not restore the game"
read -r left top right bottom < <(game_at)
(((right - left) == scale * 1000 && (bottom - top) == scale * 640)) ||
  fail "restored, the game window is $((right - left))x$((bottom - top))"
middle_y=$(((top + bottom) / 2))
while read -r x y code; do
  answer=$(probe hit-test "$game" "$x" "$y")
  [[ $answer == "$code" ]] || fail "restored, the hit test at $x,$y is $answer, not $code"
done <<CASES
$((left + 1)) $((top + 1)) 13
$((left + scale * 3 - 1)) $middle_y 10
$((left + scale * 3 + 1)) $middle_y 1
$((left + scale * 300)) $((top + scale * 27 - 1)) 2
$((left + scale * 300)) $((top + scale * 27 + 1)) 1
$((right - 1)) $((bottom - 1)) 17
CASES
echo "e2e_client_dpi: restored, the game window is $((right - left))x$((bottom - top)) with a frame twice the skin's"
