#!/usr/bin/env bash
# Runs a command beside the real demo platform on a free loopback port:
#   with_demo_platform.sh DEMO_PLATFORM [OPTION...] -- COMMAND [ARGUMENT...]
# The command finds the platform at LAUNCHER_DEMO_PLATFORM_URL (Wine hands the variable on
# to Windows programs); the platform stops when the command ends.
set -euo pipefail
demo=$1
shift
options=()
while (($#)) && [[ $1 != -- ]]; do
  options+=("$1")
  shift
done
shift

output=$(mktemp)
"$demo" --port 0 "${options[@]}" >"$output" &
demo_pid=$!
trap 'kill "$demo_pid" 2>/dev/null; wait "$demo_pid" 2>/dev/null; rm -f "$output"' EXIT
port=""
for _ in $(seq 100); do
  port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$output")
  [[ -n $port ]] && break
  kill -0 "$demo_pid" 2>/dev/null || break
  sleep 0.1
done
if [[ -z $port ]]; then
  echo "with_demo_platform: the demo platform did not start" >&2
  exit 1
fi
export LAUNCHER_DEMO_PLATFORM_URL="http://127.0.0.1:$port"
"$@"
