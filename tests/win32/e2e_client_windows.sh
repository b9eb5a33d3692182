#!/usr/bin/env bash
# End to end under Wine: the packed win64 client shows its windows, against the demo platform.
#   e2e_client_windows.sh WINE_RUN LAUNCHER_TOOL CLIENT_EXE SKIN_DIR PROBE_EXE OUT_DIR
# Runs inside with_display.sh (a display and a Wine prefix of its own) and
# with_demo_platform.sh (LAUNCHER_DEMO_PLATFORM_URL). The probe, a Windows program on the same
# desktop, finds the client's windows and works them as another program would; what the
# client's pages asked for is read from the platform's request log. This Wine has no HTML
# engine: pages are fetched but never become documents.
set -euo pipefail
wine_run=$1 tool=$2 client=$3 skin=$4 probe_exe=$5 out=$6
url=$LAUNCHER_DEMO_PLATFORM_URL
export WINEDEBUG=-all
close_caption=client
close_text="确定要退出游戏吗？"
game_target="/game/play?from=e2e"

fail() {
  echo "e2e_client_windows: $*" >&2
  exit 1
}

probe() { "$wine_run" "$probe_exe" "$@" | tr -d '\r'; }

# Runs the command until it succeeds, for at most SECONDS.
await() {  # SECONDS COMMAND...
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.5
  done
}

# The visible windows of the client: "HWND PID LEFT TOP RIGHT BOTTOM LAYERED SIZEABLE".
launcher_pair() { probe windows | awk '$7 == 1'; }
game_window() { probe windows | awk '$7 == 0 && $8 == 1'; }
has_launcher_pair() { [[ $(launcher_pair | wc -l) -eq 2 ]]; }
has_game_window() { [[ -n $(game_window) ]]; }
has_no_game_window() { [[ -z $(game_window) ]]; }
has_no_launcher_pair() { [[ -z $(launcher_pair) ]]; }

times_requested() {  # TARGET
  curl -fsS "$url/_requests" | python3 -c \
    'import json, sys; print(json.load(sys.stdin).count(sys.argv[1]))' "$1"
}
was_requested() { (($(times_requested "$1") > 0)); }

# The question asked before closing: its text, answered with OK.
answer_close_question() {
  local text
  await 60 probe answer "$close_caption" >"$out/answer.txt" || fail "no close question"
  text=$(<"$out/answer.txt")
  [[ $text == "$close_text" ]] || fail "the close question says '$text'"
}

# The demo skin, pointed at this run's platform.
rm -rf "$out"
mkdir -p "$out/work"
cp -r "$skin" "$out/skin"
sed -i "s|http://127.0.0.1:8765|$url|g; s|^port=8765\$|port=${url##*:}|" \
  "$out/skin/config/cg.txt"
"$tool" pack "$client" "$out/skin" -o "$out/work/client.exe" >/dev/null
read -r skin_width skin_height < <(identify -format '%w %h\n' "$skin/config/main1.png")
work=$out/work
client_exe=$work/client.exe

# The launcher: its pair at the skin's size, the login page asked for; closed after the
# question, the process ends. The start-up steps ran before it: no update leftovers, a
# desktop shortcut.
touch "$work/Launcher_back_up.exe" "$work/Launcher_update.bat"
(cd "$work" && exec "$wine_run" "$client_exe") &
client_pid=$!
await 120 has_launcher_pair || fail "no launcher pair"
while read -r _ _ left top right bottom _; do
  (((right - left) == skin_width && (bottom - top) == skin_height)) ||
    fail "a launcher window of $((right - left))x$((bottom - top)), not ${skin_width}x$skin_height"
done < <(launcher_pair)
echo "e2e_client_windows: the launcher pair is layered, ${skin_width}x$skin_height"
await 60 was_requested /login.html || fail "the login page was never requested"
echo "e2e_client_windows: the login page reached the platform"
[[ ! -e $work/Launcher_back_up.exe && ! -e $work/Launcher_update.bat ]] ||
  fail "the update's leftovers are still there"
shopt -s nullglob
shortcuts=("$WINEPREFIX"/drive_c/users/*/Desktop/演示游戏.lnk)
((${#shortcuts[@]} == 1)) || fail "no desktop shortcut"
rm -f "${shortcuts[@]}"

probe close "$(launcher_pair | head -n1 | cut -d' ' -f1)" || fail "the launcher went early"
answer_close_question
timeout 60 tail --pid="$client_pid" -f /dev/null || fail "still running after the launcher closed"
status=0
wait "$client_pid" || status=$?
((status == 0)) || fail "the client ended with $status"
echo "e2e_client_windows: the launcher closes after its question and the client ends"

# A start address into the game: never asked for by the launcher, opened by the game window,
# which starts maximized in the work area.
(cd "$work" && exec "$wine_run" "$client_exe" "$url$game_target") &
client_pid=$!
await 120 has_game_window || fail "no game window"
await 60 was_requested "$game_target" || fail "the game window never asked for its address"
sleep 2  # a second request would come now
(($(times_requested "$game_target") == 1)) || fail "the game address was asked for twice"
has_no_launcher_pair || fail "the launcher pair stayed"
read -r game game_pid left top right bottom _ < <(game_window)
[[ "$left $top $right $bottom" == "$(probe work-area)" ]] ||
  fail "the game window at $left $top $right $bottom is not the work area $(probe work-area)"
echo "e2e_client_windows: the game window opened on the start address, maximized"

# The hit test of each point is the core's: maximized, every point is the page's; restored
# by a double click on the title band, the frame's corners and edges size the window and the
# title band moves it. Codes: 1 client, 2 caption, 10 left, 13 top left, 17 bottom right.
expect_hit_tests() {  # WHAT [X Y CODE]...
  local what=$1 code
  shift
  while (($#)); do
    code=$(probe hit-test "$game" "$1" "$2")
    [[ $code == "$3" ]] || fail "$what: the hit test at $1,$2 is $code, not $3"
    shift 3
  done
}
expect_hit_tests maximized $((left + 1)) $((top + 1)) 1 $((left + 300)) $((top + 15)) 1 \
  $(((left + right) / 2)) $(((top + bottom) / 2)) 1 $((right - 1)) $((bottom - 1)) 1
probe double-click $((left + 300)) $((top + 15)) || fail "the double click could not be made"
is_restored() { [[ $(game_window | cut -d' ' -f3-6) != "$left $top $right $bottom" ]]; }
await 30 is_restored || fail "a double click on the title band did not restore the game window"
read -r _ _ left top right bottom _ < <(game_window)
expect_hit_tests restored $((left + 1)) $((top + 1)) 13 $((left + 300)) $((top + 15)) 2 \
  $((left + 1)) $(((top + bottom) / 2)) 10 $(((left + right) / 2)) $(((top + bottom) / 2)) 1 \
  $((right - 1)) $((bottom - 1)) 17
echo "e2e_client_windows: the game window's hit tests are the core's, maximized and restored"

probe press-alt-d || fail "Alt+D could not be pressed"
await 30 has_no_game_window || fail "Alt+D did not hide the game window"
probe press-alt-d || fail "Alt+D could not be pressed"
await 30 has_game_window || fail "Alt+D did not bring the game window back"
echo "e2e_client_windows: Alt+D hides the game window and brings it back"

# Closing the game asks, then starts a fresh client, the launcher, and ends this one.
probe close "$game" || fail "the game window went early"
answer_close_question
timeout 60 tail --pid="$client_pid" -f /dev/null || fail "still running after the game closed"
await 120 has_launcher_pair || fail "no launcher after the game closed"
relaunched_pid=$(launcher_pair | head -n1 | cut -d' ' -f2)
((relaunched_pid != game_pid)) || fail "the launcher is the game's own process"
probe close "$(launcher_pair | head -n1 | cut -d' ' -f1)"
answer_close_question
await 60 has_no_launcher_pair || fail "the relaunched launcher did not close"
echo "e2e_client_windows: closing the game relaunches the client"
