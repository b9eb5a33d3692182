#!/usr/bin/env bash
# An X server whose screen is COUNT monitors of WIDTHxHEIGHT side by side, the first one primary,
# each a RandR output of its own (Xorg with the dummy video driver, as root), until SIGTERM:
#   xorg_monitors.sh FD FOLDER COUNT WIDTHxHEIGHT
# Once the monitors are in place it writes the display number and a newline to file descriptor
# FD, as Xvfb's -displayfd does. FOLDER takes the server's configuration and log.
# Xvfb cannot give this: it has one output, and a RandR monitor without one is skipped by GTK
# and by Wine, who then see one monitor across the whole screen.
set -euo pipefail
fd=$1 folder=$2 count=$3 size=$4
width=${size%x*} height=${size#*x}
# A mode of about 60 Hz with ordinary blanking (the server refuses reduced blanking here); the
# dummy outputs take any timing within the monitor's ranges.
h_total=$((width + 128)) v_total=$((height + 16))
clock_khz=$((h_total * v_total * 60 / 1000))
clock="$((clock_khz / 1000)).$(printf %03d $((clock_khz % 1000)))"
modeline="\"$size\" $clock $width $((width + 16)) $((width + 64)) $h_total"
modeline+=" $height $((height + 1)) $((height + 4)) $v_total"
# The whole screen's pixels, 4 bytes each, in KiB, with room to spare.
video_ram=$((count * width * height * 4 / 1024 + 4096))

mkdir -p "$folder"
cat >"$folder/xorg.conf" <<CONFIG
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoEnableDevices" "false"
  Option "DontVTSwitch" "true"
EndSection
Section "Device"
  Identifier "card"
  Driver "dummy"
  VideoRam $video_ram
  DacSpeed 1000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0 - 1000.0
  VertRefresh 5.0 - 200.0
  Modeline $modeline
EndSection
Section "Screen"
  Identifier "screen"
  Device "card"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Modes "$size"
    Virtual $((count * width)) $height
  EndSubSection
EndSection
CONFIG

: >"$folder/display"
/usr/lib/xorg/Xorg -config "$folder/xorg.conf" -logfile "$folder/xorg.log" -displayfd 3 -noreset \
  -nolisten tcp -novtswitch -sharevts 3>"$folder/display" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT
trap 'exit 0' TERM INT
for _ in $(seq 200); do
  [[ -s $folder/display ]] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
if [[ ! -s $folder/display ]]; then
  echo "xorg_monitors: Xorg did not start (see $folder/xorg.log)" >&2
  exit 1
fi
DISPLAY=":$(head -n1 "$folder/display")"
export DISPLAY

# The first output is connected from the start; each other one once it is given a mode.
placement=()
for ((index = 1; index < count; ++index)); do
  xrandr --addmode "DUMMY$index" "$size"
  placement+=(--output "DUMMY$index" --mode "$size" --right-of "DUMMY$((index - 1))")
done
xrandr --fb "$((count * width))x$height" --output DUMMY0 --primary "${placement[@]}"
# An output turns connected as it takes its mode, after the server last asked the driver: until
# it is asked again, clients that read the server's last answer (GTK does) find it disconnected.
xrandr --query >/dev/null
echo "${DISPLAY#:}" >&"$fd"
wait "$server"
