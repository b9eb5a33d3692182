#!/usr/bin/env bash
# Packs and signs launcher.exe as a publisher does, with the signing fixtures' publisher:
#   check_signed_client.sh EXE LAUNCHER_TOOL SKIN_DIR SIGNING_FIXTURES
# check warns about the packed client until it is signed, the signed client still reads its
# package (the certificate table follows it), and pack refuses the signed client instead of
# stripping its signature.
set -euo pipefail
exe=$1 tool=$2 skin=$3 fixtures=$4
fail() {
  echo "check_signed_client: $*" >&2
  exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unsigned_warning="the Windows client: not signed, so it refuses every update"

"$tool" pack "$exe" "$skin" -o "$work/packed.exe" >/dev/null || fail "cannot pack $exe"
"$tool" check "$work/packed.exe" >"$work/packed.txt" || fail "the packed client does not check"
grep -qF "$unsigned_warning" "$work/packed.txt" || fail "no warning about the unsigned client"

osslsigncode sign -certs "$fixtures/publisher.pem" -key "$fixtures/publisher.key" -h sha256 \
  -n Launcher -in "$work/packed.exe" -out "$work/signed.exe" >/dev/null
"$tool" check "$work/signed.exe" >"$work/signed.txt" || fail "the signed client does not check"
grep -qF "$unsigned_warning" "$work/signed.txt" && fail "the signed client counts as unsigned"
"$tool" config "$work/signed.exe" >"$work/config.json" || fail "the signed client's package is lost"
grep -q '"title"' "$work/config.json" || fail "the signed client's configuration is empty"

if "$tool" pack "$work/signed.exe" "$skin" -o "$work/repacked.exe" 2>"$work/pack.txt"; then
  fail "pack took a signed client"
fi
grep -qF "Pack the unsigned client first, then sign the packed one" "$work/pack.txt" ||
  fail "pack did not say why: $(cat "$work/pack.txt")"
[[ ! -e $work/repacked.exe ]] || fail "pack wrote a client all the same"
echo "check_signed_client: pack, check and sign agree on $exe"
