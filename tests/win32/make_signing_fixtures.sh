#!/usr/bin/env bash
# Makes the Authenticode fixtures of the Windows tests with throwaway certificates:
#   make_signing_fixtures.sh OUT TESTS_EXE CHILD_EXE UPDATE_CLIENT_EXE LAUNCHER_TOOL
# A test root signs the publisher's certificate (and a renewal for the same key) and another
# publisher's; a second root, which no test trusts, certifies the publisher's key as well.
# The payloads are the child packed, as a release is, with the version its package declares
# (2.0, and 0.9 for an older release), then signed.
set -euo pipefail
out=$1 tests_exe=$2 child_exe=$3 update_client_exe=$4 launcher_tool=$5
rm -rf "$out"
mkdir -p "$out"
cd "$out"

cat >leaf.ext <<'EXT'
basicConstraints=critical,CA:FALSE
keyUsage=critical,digitalSignature
extendedKeyUsage=codeSigning
subjectKeyIdentifier=hash
authorityKeyIdentifier=keyid
EXT

make_root() {  # NAME
  openssl req -x509 -newkey rsa:2048 -nodes -sha256 -days 30 -keyout "$1.key" -out "$1.pem" \
    -subj "/CN=Launcher test $1" -addext "basicConstraints=critical,CA:TRUE" \
    -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
}
make_key() {  # NAME
  openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "$1.key" 2>/dev/null
}
make_leaf() {  # NAME KEY ROOT SUBJECT SERIAL DAYS
  openssl req -new -key "$2.key" -subj "/CN=$4" -out "$1.csr"
  openssl x509 -req -in "$1.csr" -CA "$3.pem" -CAkey "$3.key" -set_serial "$5" -days "$6" \
    -sha256 -extfile leaf.ext -out "$1.pem" 2>/dev/null
}
sign() {  # CERT KEY IN OUT
  osslsigncode sign -certs "$1.pem" -key "$2.key" -h sha256 -n "Launcher" \
    -in "$3" -out "$4" >/dev/null
}

release() {  # VERSION OUT
  mkdir -p "release-$1/config"
  printf '[global]\nlinkCount=1\nversion=%s\n' "$1" >"release-$1/config/cg.txt"
  "$launcher_tool" pack "$child_exe" "release-$1" -o "$2" >/dev/null
}

make_root root
make_root untrusted_root
make_key publisher
make_key other
make_leaf publisher publisher root "Launcher Publisher" 1001 30
make_leaf renewed publisher root "Launcher Publisher" 1002 60
make_leaf other other root "Other Publisher" 1003 30
make_leaf untrusted publisher untrusted_root "Launcher Publisher" 1004 30
openssl x509 -in root.pem -outform DER -out root.cer

sign publisher publisher "$tests_exe" tests_signed.exe
sign publisher publisher "$update_client_exe" update_client_signed.exe
release 2.0 child_2.0.exe
release 0.9 child_0.9.exe
sign publisher publisher child_2.0.exe payload_same.exe
sign publisher publisher child_0.9.exe payload_older.exe
sign renewed publisher "$child_exe" payload_renewed.exe
sign other other "$child_exe" payload_other.exe
sign untrusted publisher "$child_exe" payload_untrusted_same_key.exe
cp "$child_exe" payload_unsigned.exe
printf 'MZ and nothing more\n' >payload_not_pe.exe
# One byte of the first section changed after signing.
cp payload_same.exe payload_tampered.exe
printf '\x90' | dd of=payload_tampered.exe bs=1 seek=1100 conv=notrunc status=none
rm -rf ./*.csr child_*.exe release-*
