#!/usr/bin/env bash
# End to end under Wine on two monitors of 1280 x 800 side by side, the left one primary, under a
# 40-pixel panel along their top: the packed win64 client puts each window on one monitor, the
# one it is on, never across both.
#   e2e_client_monitors.sh WINE_RUN LAUNCHER_TOOL CLIENT_EXE SKIN_DIR PROBE_EXE OUT_DIR
# Runs inside with_display.sh with LAUNCHER_TEST_MONITORS=2 (its Wine prefix is this test's own).
# No platform answers: this Wine shows no page anyway, and a start address into the game opens
# the game window without one.
set -euo pipefail
wine_run=$1 tool=$2 client=$3 skin=$4 probe_exe=$5 out=$6
export WINEDEBUG=-all
close_caption=client
close_text="确定要退出游戏吗？"
wm_syscommand=274 sc_restore=61728 sc_maximize=61488

fail() {
  echo "e2e_client_monitors: $*" >&2
  exit 1
}

# shellcheck source=probe_session.sh
source "$(dirname "$0")/probe_session.sh"

# The panel: Wine takes each monitor's work area from the desktop's.
xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0, 40, 2560, 760" ||
  fail "the work area could not be set"
left_monitor="0 0 1280 800" right_monitor="1280 0 2560 800"
left_work="0 40 1280 800" right_work="1280 40 2560 800"

rm -rf "$out"
mkdir -p "$out/work"
"$tool" pack "$client" "$skin" -o "$out/work/client.exe" >/dev/null
read -r skin_width skin_height < <(identify -format '%w %h\n' "$skin/config/main1.png")
start_client() {  # [ARGUMENT]
  (cd "$out/work" && exec "$wine_run" client.exe "$@") &
  client_pid=$!
}

# "HWND PID LEFT TOP RIGHT BOTTOM LAYERED SIZEABLE" of the launcher pair and the game window.
launcher_pair() { probe windows | awk '$8 == 0'; }
game_window() { probe windows | awk '$7 == 0 && $8 == 1'; }
has_launcher_pair() { [[ $(launcher_pair | wc -l) -eq 2 ]]; }
has_game_window() { [[ -n $(game_window) ]]; }
window_rect() { probe window "$1" | cut -d' ' -f4-7; }  # HWND
is_at() { [[ $(window_rect "$1") == "$2" ]]; }          # HWND "LEFT TOP RIGHT BOTTOM"
# The rectangle of WIDTH x HEIGHT centred in another ("LEFT TOP RIGHT BOTTOM").
centred_in() {  # WIDTH HEIGHT LEFT TOP RIGHT BOTTOM
  local left=$(($3 + ($5 - $3 - $1) / 2)) top=$(($4 + ($6 - $4 - $2) / 2))
  echo "$left $top $((left + $1)) $((top + $2))"
}

# The launcher opens centred in the work area of the monitor under the pointer.
xdotool mousemove 1900 300 || fail "the pointer could not be moved"
start_client
await 120 has_launcher_pair || fail "no launcher pair"
for hwnd in $(launcher_pair | cut -d' ' -f1); do
  if [[ $(probe window "$hwnd" | cut -d' ' -f3) == 0 ]]; then
    layered=$hwnd
  else
    companion=$hwnd
  fi
done
# shellcheck disable=SC2086 # the rectangle's four numbers
centred=$(centred_in "$skin_width" "$skin_height" $right_work)
is_at "$layered" "$centred" || fail "the launcher opened at $(window_rect "$layered"), not $centred"
echo "e2e_client_monitors: the launcher opens centred on the pointer's monitor"

# Dragged by its picture (300,40 lies on no control) onto the left monitor, then past the
# desktop's far corner: it crosses, and stops at the edge of the work areas.
read -r pair_left pair_top _ <<<"$centred"
drag_by() {  # DX DY EXPECTED
  local from_x=$((pair_left + 300)) from_y=$((pair_top + 40)) answer
  answer=$(probe drag "$layered" $from_x $from_y $((from_x + $1)) $((from_y + $2)))
  [[ $answer == "$3" ]] || fail "a drag by $1,$2 is held at $answer, not $3"
  await 10 is_at "$companion" "$3" || fail "the companion did not follow the drag by $1,$2"
  read -r pair_left pair_top _ <<<"$answer"
}
pair_at() { echo "$1 $2 $(($1 + skin_width)) $(($2 + skin_height))"; }  # LEFT TOP
drag_by -1280 0 "$(pair_at $((pair_left - 1280)) "$pair_top")"
drag_by 2000 1000 "$(pair_at $((2560 - skin_width)) $((800 - skin_height)))"
echo "e2e_client_monitors: the launcher is dragged across to the other monitor, never off both"

probe close "$layered" || fail "the launcher went early"
await 60 probe answer "$close_caption" ok >"$out/answer.txt" || fail "no close question"
[[ $(<"$out/answer.txt") == "$close_text" ]] || fail "the close question says $(<"$out/answer.txt")"
timeout 60 tail --pid="$client_pid" -f /dev/null || fail "still running after the launcher closed"

# A start address into the game: the launcher opens on the pointer's monitor, and the game
# window maximized in that monitor's work area, its GM chat window centred on that monitor.
start_client "http://127.0.0.1:8765/game/play?skey=42&from=e2e"
await 120 has_game_window || fail "no game window"
read -r game game_pid _ < <(game_window)
await 30 is_at "$game" "$right_work" || fail "the game window opened at $(window_rect "$game")"
gm_chat=$(probe hidden-windows "$game_pid") || fail "no GM chat window"
read -r chat_left chat_top chat_right chat_bottom <<<"$(window_rect "$gm_chat")"
chat_centred=$(centred_in $((chat_right - chat_left)) $((chat_bottom - chat_top)) 1280 0 2560 800)
[[ "$chat_left $chat_top $chat_right $chat_bottom" == "$chat_centred" ]] ||
  fail "the GM chat window lies at $chat_left $chat_top $chat_right $chat_bottom, not $chat_centred"
echo "e2e_client_monitors: the game window (maximized) and its GM chat open on that monitor"

# Full screen, restore and maximize (the system's commands, as its menu or Win+Up give them)
# fill the monitor the game window is on; moved onto the other monitor, that one.
full_screen() { probe press "$game" F11 || fail "F11 could not be pressed"; }
maximize() { probe post "$game" $wm_syscommand $sc_maximize 0 || fail "no maximize"; }
restore() { probe post "$game" $wm_syscommand $sc_restore 0 || fail "no restore"; }
expect_at() {  # WHAT "LEFT TOP RIGHT BOTTOM"
  await 30 is_at "$game" "$2" || fail "$1 put the game window at $(window_rect "$game"), not $2"
}
is_restored_from() { [[ $(window_rect "$game") != "$1" ]]; }  # "LEFT TOP RIGHT BOTTOM"
states_fill() {  # MONITOR WORK_AREA: the game window restored on that monitor
  local restored
  restored=$(window_rect "$game")
  full_screen
  expect_at "full screen" "$1"
  full_screen
  expect_at "leaving full screen" "$restored"
  maximize
  expect_at "maximize" "$2"
  full_screen
  expect_at "full screen" "$1"
  full_screen
  expect_at "leaving full screen" "$2"
  restore
  expect_at "restore" "$restored"
}
restore
await 30 is_restored_from "$right_work" || fail "the restore did not restore"
states_fill "$right_monitor" "$right_work"
read -r game_left game_top _ <<<"$(window_rect "$game")"
probe move "$game" $((game_left - 1280)) "$game_top" || fail "the game window could not be moved"
states_fill "$left_monitor" "$left_work"
echo "e2e_client_monitors: full screen, maximize and restore fill the monitor the game window is on"
