#!/usr/bin/env bash
# Packs the Windows client with the demo skin, whole and with parts missing:
#   make_packed_clients.sh OUT LAUNCHER_TOOL CLIENT_EXE SKIN_DIR
# packed.exe has everything; no_package.exe nothing appended; no_config.exe lacks
# config/cg.txt; no_background.exe lacks config/main1.png.
set -euo pipefail
out=$1 tool=$2 client=$3 skin=$4
rm -rf "$out"
mkdir -p "$out"
pack_without() {  # NAME [ENTRY...]
  local name=$1 folder="$out/skin-$1"
  shift
  cp -r "$skin" "$folder"
  for entry in "$@"; do rm "$folder/$entry"; done
  "$tool" pack "$client" "$folder" -o "$out/$name.exe" >/dev/null
  rm -rf "$folder"
}
pack_without packed
pack_without no_config config/cg.txt
pack_without no_background config/main1.png
cp "$client" "$out/no_package.exe"
"$tool" check "$out/packed.exe" >/dev/null
