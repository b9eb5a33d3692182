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
# Its server key (42) gives the server's name a path of its own on the platform.
game_target="/game/play?skey=42&from=e2e"
# Messages and codes the probe sends, in decimal.
wm_command=273 wm_syscommand=274 sc_close=61536 sc_restore=61728 sc_maximize=61488
sw_maximize=3
full_screen_command=1528 gm_chat_command=194
tray_message=1524 tray_icon=128
wm_lbuttonup=514 wm_lbuttondblclk=515 wm_rbuttonup=517

fail() {
  echo "e2e_client_windows: $*" >&2
  exit 1
}

# shellcheck source=probe_session.sh
source "$(dirname "$0")/probe_session.sh"

# The visible windows of the client: "HWND PID LEFT TOP RIGHT BOTTOM LAYERED SIZEABLE". The
# launcher pair is the two that cannot be sized, one of them layered.
launcher_pair() { probe windows | awk '$8 == 0'; }
game_window() { probe windows | awk '$7 == 0 && $8 == 1'; }
has_launcher_pair() { [[ $(launcher_pair | wc -l) -eq 2 ]]; }
has_game_window() { [[ -n $(game_window) ]]; }
has_no_game_window() { [[ -z $(game_window) ]]; }
has_no_launcher_pair() { [[ -z $(launcher_pair) ]]; }
window_field() {  # HWND FIELDS: 1 visible, 2 minimized, 3 owner, 4-7 rectangle, 8 on the taskbar,
  # 9 maximized by the system
  probe window "$1" | cut -d' ' -f"$2"
}

times_requested() {  # TARGET
  curl -fsS "$url/_requests" | python3 -c \
    'import json, sys; print(json.load(sys.stdin).count(sys.argv[1]))' "$1"
}
was_requested() { (($(times_requested "$1") > 0)); }
was_requested_under() {  # PREFIX
  curl -fsS "$url/_requests" | python3 -c \
    'import json, sys; sys.exit(not any(t.startswith(sys.argv[1]) for t in json.load(sys.stdin)))' "$1"
}

# The question asked before closing: its text, answered with OK or, given, Cancel.
answer_close_question() {  # [ok|cancel]
  local text
  await 60 probe answer "$close_caption" "${1:-ok}" >"$out/answer.txt" ||
    fail "no close question"
  text=$(<"$out/answer.txt")
  [[ $text == "$close_text" ]] || fail "the close question says '$text'"
}

# The demo skin, pointed at this run's platform.
rm -rf "$out"
mkdir -p "$out/work"
cp -r "$skin" "$out/skin"
sed -i "s|http://127.0.0.1:8765|$url|g; s|^port=8765\$|port=${url##*:}|" \
  "$out/skin/config/cg.txt"
# A link the shell would take for a program's name: "_blank" finds _blank.bat beside the client.
sed -i '/^\[link1\]$/,/^url=/ s|^url=.*|url=_blank|' "$out/skin/config/cg.txt"
"$tool" pack "$client" "$out/skin" -o "$out/work/client.exe" >/dev/null
read -r skin_width skin_height < <(identify -format '%w %h\n' "$skin/config/main1.png")
work=$out/work
client_exe=$work/client.exe
# The system browser: Wine hands web addresses to the first of its browsers on the PATH; this
# one only fetches the address, so that the platform's log shows what was opened.
mkdir -p "$out/bin"
cat >"$out/bin/e2e-browser" <<'BROWSER'
#!/bin/sh
exec curl -fsS -o /dev/null "$1"
BROWSER
chmod +x "$out/bin/e2e-browser"
export PATH=$out/bin:$PATH
"$wine_run" reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /d e2e-browser /f >/dev/null ||
  fail "the browser could not be set"

# The face the screen shows at a title-bar button's place: "maximize" or "restore" (the two
# share a place, one shown at a time), whichever sprite cell of config/style.png it matches
# better, or "neither" when it matches neither on most of its pixels.
cell_pixels() {  # X Y: a 28 x 26 cell of the sprite sheet, one row of hex a line
  convert "$skin/config/style.png" -crop "28x26+$1+$2" +repage -alpha off -depth 8 rgb:- |
    xxd -p -c 84
}
cell_pixels 30 0 >"$out/maximize.face"
cell_pixels 90 0 >"$out/restore.face"
shown_face() {  # X Y: the button's top-left corner on the screen
  probe face "$1" "$2" 28 26 >"$out/shown.face"
  python3 - "$out/shown.face" "$out/maximize.face" "$out/restore.face" <<'PYTHON'
import sys
def pixels(path):
    text = "".join(open(path).read().split())
    return [text[i:i + 6] for i in range(0, len(text), 6)]
shown = pixels(sys.argv[1])
scores = {name: sum(a == b for a, b in zip(shown, pixels(path)))
          for name, path in (("maximize", sys.argv[2]), ("restore", sys.argv[3]))}
best = max(scores, key=scores.get)
print(best if scores[best] * 2 > len(shown) else "neither")
PYTHON
}
shows_face() { [[ $(shown_face "$1" "$2") == "$3" ]]; }  # X Y FACE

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
[[ $(launcher_pair | awk '$7 == 1' | wc -l) -eq 1 ]] || fail "not one layered window in the pair"
echo "e2e_client_windows: the launcher pair is layered, ${skin_width}x$skin_height"
await 60 was_requested /login.html || fail "the login page was never requested"
echo "e2e_client_windows: the login page reached the platform"
[[ ! -e $work/Launcher_back_up.exe && ! -e $work/Launcher_update.bat ]] ||
  fail "the update's leftovers are still there"
shopt -s nullglob
shortcuts=("$WINEPREFIX"/drive_c/users/*/Desktop/演示游戏.lnk)
((${#shortcuts[@]} == 1)) || fail "no desktop shortcut"
rm -f "${shortcuts[@]}"

# The pair: the companion is owned by the layered window and lies exactly on it, wherever the
# layered window is moved; a drag past the work area's edge is held at the edge.
for hwnd in $(launcher_pair | cut -d' ' -f1); do
  if [[ $(window_field "$hwnd" 3) == 0 ]]; then layered=$hwnd; else companion=$hwnd; fi
done
[[ -n ${layered:-} && -n ${companion:-} ]] || fail "no layered window owning a companion"
[[ $(window_field "$companion" 3) == "$layered" ]] ||
  fail "the companion's owner is not the layered window"
companion_on_layered() {
  [[ $(window_field "$companion" 4-7) == "$(window_field "$layered" 4-7)" ]]
}
companion_on_layered || fail "the companion is not on the layered window"
probe move "$layered" 123 45 || fail "the layered window could not be moved"
await 10 companion_on_layered || fail "the companion did not follow a move to 123,45"
read -r work_left work_top work_right work_bottom < <(probe work-area)
pair_at() { echo "$1,$2,$(($1 + skin_width)),$(($2 + skin_height))"; }  # LEFT TOP
held_left=$((work_right - skin_width)) held_top=$((work_bottom - skin_height))
# The rectangle a drag proposes, and the one the window holds it at: past the top left, past
# the bottom right, inside.
while read -r proposed held; do
  IFS=, read -r -a corners <<<"$proposed"
  answer=$(probe moving "$layered" "${corners[@]}")
  [[ $answer == "${held//,/ }" ]] || fail "a drag to $proposed is held at $answer, not $held"
done <<CASES
$(pair_at $((work_left - 40)) $((work_top - 30))) $(pair_at "$work_left" "$work_top")
$(pair_at $((held_left + 40)) $((held_top + 30))) $(pair_at "$held_left" "$held_top")
$(pair_at $((work_left + 10)) $((work_top + 20))) $(pair_at $((work_left + 10)) $((work_top + 20)))
CASES
# Dragged by the picture (300,40 lies on no control), held past the top left and the bottom
# right: the pair stops at the work area's edge while the button is down.
while read -r dx dy held; do
  read -r pair_left pair_top _ < <(window_field "$layered" 4-7)
  from_x=$((pair_left + 300)) from_y=$((pair_top + 40))
  answer=$(probe drag "$layered" $from_x $from_y $((from_x + dx)) $((from_y + dy)))
  [[ $answer == "${held//,/ }" ]] || fail "a drag by $dx,$dy is held at $answer, not $held"
  await 10 companion_on_layered || fail "the companion did not follow the drag by $dx,$dy"
done <<CASES
-400 -300 $(pair_at "$work_left" "$work_top")
600 700 $(pair_at "$held_left" "$held_top")
CASES
echo "e2e_client_windows: the companion is owned by the layered window and follows its moves"

# The skin's buttons, clicked where config/cg.txt puts them: the link ("_blank") starts no
# program of the client's folder, the minimize button minimizes the pair, the close button
# asks first.
printf '@echo off\r\necho ran > blank_ran\r\n' >"$work/_blank.bat"
read -r pair_left pair_top _ < <(window_field "$layered" 4-7)
click_link() {  # X Y: the button's top-left corner in the picture
  probe click $((pair_left + $1 + 10)) $((pair_top + $2 + 10)) || fail "no click at $1,$2"
}
is_minimized() { [[ $(window_field "$layered" 2) == 1 ]]; }
is_restored_pair() { ! is_minimized && [[ $(window_field "$companion" 1) == 1 ]]; }
click_link 36 405
click_link 636 22
await 30 is_minimized || fail "the minimize button did not minimize the launcher"
# Nothing the client does later waits for a program it started, so the mark gets as long to
# appear as the minimize had.
! await 30 test -e "$work/blank_ran" || fail "the link button started _blank.bat"
probe post "$layered" $wm_syscommand $sc_restore 0
await 30 is_restored_pair || fail "the launcher pair did not come back from the taskbar"
echo "e2e_client_windows: the link button starts no local program; the minimize button minimizes"

click_link 666 22
answer_close_question cancel
sleep 1
has_launcher_pair || fail "cancelling the close button's question closed the launcher"
probe close "$companion" || fail "the launcher went early"
answer_close_question cancel
sleep 1
has_launcher_pair || fail "cancelling the question of the companion's close closed the launcher"
click_link 666 22
answer_close_question
timeout 60 tail --pid="$client_pid" -f /dev/null || fail "still running after the launcher closed"
status=0
wait "$client_pid" || status=$?
((status == 0)) || fail "the client ended with $status"
echo "e2e_client_windows: the close button asks; Cancel keeps the launcher, OK ends the client"

set_fault() {  # PATH KIND
  curl -fsS -d path="$1" -d kind="$2" "$url/_fault" >/dev/null || fail "no fault $2 on $1"
}

# A start address into the game: never asked for by the launcher, opened by the game window,
# which starts maximized in the work area. The platform holds the server's name far past the
# client's 8 s deadline: a game window on screen within that deadline was shown while the
# request still waited.
set_fault /api/42 slow
(cd "$work" && exec "$wine_run" "$client_exe" "$url$game_target") &
client_pid=$!
await 120 was_requested /api/42 || fail "the game window never asked for the server's name"
await 7 has_game_window || fail "no game window while the server's name was on its way"
set_fault /api/42 none
await 60 was_requested "$game_target" || fail "the game window never asked for its address"
# The GM chat window is made last and asks for its page after the game's: a second request of
# the game's address from the window's making would have come before it.
await 60 was_requested_under /gm/chat || fail "the GM chat window never asked for its page"
(($(times_requested "$game_target") == 1)) || fail "the game address was asked for twice"
has_no_launcher_pair || fail "the launcher pair stayed"
read -r game game_pid left top right bottom _ < <(game_window)
[[ "$left $top $right $bottom" == "$(probe work-area)" ]] ||
  fail "the game window at $left $top $right $bottom is not the work area $(probe work-area)"
echo "e2e_client_windows: the game window opened on the start address, maximized"

# Maximized, the title bar offers restore; the GM chat window is there, hidden, owned by the
# game window and so off the taskbar.
await 10 shows_face $((right - 56)) "$top" restore ||
  fail "maximized, the title bar shows $(shown_face $((right - 56)) "$top"), not restore"
gm_chat=$(probe hidden-windows "$game_pid") || fail "no hidden GM chat window"
[[ $(wc -w <<<"$gm_chat") == 1 ]] || fail "hidden windows of the game: $gm_chat"
[[ $(window_field "$gm_chat" 3) == "$game" ]] || fail "the GM chat window is not owned by the game"
[[ $(window_field "$gm_chat" 8) == 0 ]] || fail "the GM chat window has a taskbar entry"
echo "e2e_client_windows: maximized it offers restore; the GM chat window waits hidden, owned"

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

# Restored, the title bar offers maximize (the right frame edge is 3 pixels wide).
await 10 shows_face $((right - 59)) "$top" maximize ||
  fail "restored, the title bar shows $(shown_face $((right - 59)) "$top"), not maximize"
echo "e2e_client_windows: restored it offers maximize"

# The forum button (type 1, its cell's top left at -308,3 from the right frame edge) opens its
# web address in the system browser.
probe click $((right - 3 - 308 + 10)) $((top + 3 + 10)) || fail "no click on the forum button"
await 30 was_requested /forum.html || fail "the forum button did not open its address"
echo "e2e_client_windows: the forum button opens its address in the system browser"

# Function keys: the full-screen keys (F8 from the full-screen button, F11 from the menu) give
# the whole screen and take it back; F9 (the boss key's slot) and an empty slot do nothing.
restored_at="$left $top $right $bottom"
game_at() { game_window | cut -d' ' -f3-6; }
is_at() { [[ $(game_at) == "$1" ]]; }
read -r screen_width screen_height < <(probe screen)
full_screen="0 0 $screen_width $screen_height"
for key in F11 F8; do
  probe press "$game" "$key" || fail "$key could not be pressed"
  await 30 is_at "$full_screen" || fail "$key did not give the whole screen: $(game_at)"
  # No title bar in full screen: neither face where maximize and restore would be.
  await 10 shows_face $((screen_width - 56)) 0 neither ||
    fail "full screen shows a title-bar button"
  probe press "$game" "$key" || fail "$key could not be pressed"
  await 30 is_at "$restored_at" || fail "$key did not leave full screen: $(game_at)"
done
# Keys come in order: once F8's full screen is there, the key before it has had its effect,
# and leaving full screen returns to where the key left the window.
for key in F9 F2; do
  probe press "$game" "$key" || fail "$key could not be pressed"
  probe press "$game" F8 || fail "F8 could not be pressed"
  await 30 is_at "$full_screen" || fail "after $key, F8 did not give the whole screen: $(game_at)"
  probe press "$game" F8 || fail "F8 could not be pressed"
  await 30 is_at "$restored_at" || fail "$key moved the game window to $(game_at)"
done
echo "e2e_client_windows: F8 and F11 switch full screen; F9 and an empty key do nothing"

# The system's maximize (its menu, Win+Up), its restore (Win+Down) and its own maximizing (what
# a snap to the screen's top does) are the game window's: the work area, with the restore
# face, never the system's maximized state; then back where the player had it.
work_area=$(probe work-area)
read -r _ work_top work_right _ <<<"$work_area"
is_core_maximized() { is_at "$work_area" && [[ $(window_field "$game" 9) == 0 ]]; }
for maximize in "post $game $wm_syscommand $sc_maximize 0" "show $game $sw_maximize"; do
  probe $maximize || fail "no $maximize"
  await 30 is_core_maximized || fail "$maximize: at $(game_at), zoomed $(window_field "$game" 9)"
  await 10 shows_face $((work_right - 56)) "$work_top" restore ||
    fail "$maximize: the title bar shows $(shown_face $((work_right - 56)) "$work_top")"
  probe post "$game" $wm_syscommand $sc_restore 0 || fail "no restore"
  await 30 is_at "$restored_at" || fail "$maximize: the restore went to $(game_at)"
done
# A snap to half the screen sizes the window by program: never below the game's minimum.
probe size "$game" 400 300 || fail "the game window could not be sized"
read -r _ _ snap_right snap_bottom < <(game_at)
((snap_right - left == 1000 && snap_bottom - top == 640)) ||
  fail "sized to 400x300, the game window is $((snap_right - left))x$((snap_bottom - top))"
probe size "$game" $((right - left)) $((bottom - top)) || fail "the game window could not be sized"
await 30 is_at "$restored_at" || fail "the game window did not take its size back: $(game_at)"
# A lone Alt leaves the next key to the window: no menu mode takes it.
probe press "$game" alt || fail "Alt could not be pressed"
probe press "$game" F11 || fail "F11 could not be pressed"
await 30 is_at "$full_screen" || fail "after a lone Alt, F11 did not give the whole screen"
probe press "$game" F11 || fail "F11 could not be pressed"
await 30 is_at "$restored_at" || fail "after a lone Alt, F11 did not leave full screen"
echo "e2e_client_windows: the system's maximize and restore are the game window's own; a lone Alt takes no key"

# Another program's command switches full screen on and off as well.
probe post "$game" $wm_command $full_screen_command 0 || fail "the command could not be sent"
await 30 is_at "$full_screen" || fail "the full-screen command did not give the whole screen"
probe post "$game" $wm_command $full_screen_command 0 || fail "the command could not be sent"
await 30 is_at "$restored_at" || fail "the full-screen command did not leave full screen"
echo "e2e_client_windows: another program's full-screen command switches full screen"

# The tray: Alt+D hides the window behind an icon, whose window hears the icon's messages;
# a click, a double click or a right click shows the game again and takes the icon away, a
# message of another icon does nothing.
has_tray_window() { probe tray-window "$game_pid" >/dev/null; }
has_no_tray_window() { ! has_tray_window; }
for mouse in $wm_lbuttonup $wm_lbuttondblclk $wm_rbuttonup; do
  probe press "$game" alt D || fail "Alt+D could not be pressed"
  await 30 has_no_game_window || fail "Alt+D did not hide the game window"
  await 10 has_tray_window || fail "no tray icon"
  tray=$(probe tray-window "$game_pid")
  answer=$(probe send "$tray" $tray_message 5 "$mouse")
  ((answer == 1)) || fail "the message of another icon was answered $answer"
  sleep 1
  has_no_game_window || fail "the message of another icon showed the game window"
  probe send "$tray" $tray_message $tray_icon "$mouse" >/dev/null
  await 30 has_game_window || fail "the tray icon's message $mouse did not show the game window"
  # The window comes back first, then the icon goes.
  await 30 has_no_tray_window || fail "the tray icon stayed after $mouse"
done
echo "e2e_client_windows: the tray icon's clicks bring the game window back and remove the icon"

probe press "$game" alt D || fail "Alt+D could not be pressed"
await 30 has_no_game_window || fail "Alt+D did not hide the game window"
probe press "$game" alt D || fail "Alt+D could not be pressed"
await 30 has_game_window || fail "Alt+D did not bring the game window back"
echo "e2e_client_windows: Alt+D hides the game window and brings it back"

# An owned window stays on screen while its owner hides: the open GM chat window goes with the
# game window and comes back with it.
shown() { [[ $(window_field "$1" 1) == 1 ]]; }  # HWND
hidden() { [[ $(window_field "$1" 1) == 0 ]]; }  # HWND
probe post "$game" $wm_command $gm_chat_command 0 || fail "the GM chat command could not be sent"
await 30 shown "$gm_chat" || fail "the GM chat command did not open the chat"
probe press "$game" alt D || fail "Alt+D could not be pressed"
await 30 hidden "$game" || fail "Alt+D did not hide the game window"
await 30 hidden "$gm_chat" || fail "the open GM chat window stayed when the game window hid"
probe press "$game" alt D || fail "Alt+D could not be pressed"
await 30 shown "$game" || fail "Alt+D did not bring the game window back"
await 30 shown "$gm_chat" || fail "the GM chat window did not come back with the game window"
probe close "$gm_chat" || fail "the GM chat window could not be closed"
await 30 hidden "$gm_chat" || fail "the GM chat window's close did not hide it"
echo "e2e_client_windows: the open GM chat window hides and comes back with the game window"

# The window manager's close asks with the executable's name; Cancel keeps the game and its
# GM chat window.
probe post "$game" $wm_syscommand $sc_close 0 || fail "the game window went early"
answer_close_question cancel
sleep 1
has_game_window || fail "cancelling the system close closed the game window"
[[ $(window_field "$gm_chat" 1) == 0 ]] || fail "the GM chat window went after Cancel"
echo "e2e_client_windows: the system close asks; Cancel keeps the game"

# Alt+F4 is the system's close too. No window manager runs here, so none binds the keys
# before the client sees them, as on Windows.
probe press "$game" alt F4 || fail "Alt+F4 could not be pressed"
answer_close_question cancel
sleep 1
has_game_window || fail "cancelling the question of Alt+F4 closed the game window"
echo "e2e_client_windows: Alt+F4 asks the system close's question"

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
