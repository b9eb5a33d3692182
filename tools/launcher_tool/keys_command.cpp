/*
 * Makes Ed25519 key pairs and signs files with them, one command each. Key generation leaves the
 * private key as PEM and the public key as a base64 line in two files sharing a prefix. Signing
 * reads a PEM key, maps the file to sign and writes the signature beside it or where -o says. Both
 * stop at the first failing step, and keep their status lines on stderr.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "commands.h"
#include "linux/ed25519.h"
#include "linux/posix_file_system.h"
#include "tool_arguments.h"
#include "tool_files.h"

namespace launcher::tool {

namespace {

namespace ed25519 = platform::linux_backend::ed25519;

// A private key file in PEM is a few hundred bytes.
constexpr size_t kMaxKeyFileSize = 64 * 1024;

// Takes the whole file or nothing. The buffer is one byte larger than the limit so that an
// oversized file shows itself: 65536 bytes pass, while a 65537th fills the buffer and is refused,
// however long the file is.
std::optional<std::string> ReadKeyFile(const std::string& path, std::string* error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = "cannot read " + path + ": " + Reason();
    return std::nullopt;
  }
  std::string text(kMaxKeyFileSize + 1, '\0');
  size_t done = 0;
  ssize_t got = 0;
  // One read may return less than asked, so reading goes on until end of file (0), an error (-1)
  // or a full buffer; `got` keeps the last result for the check after the close.
  while (done < text.size() && (got = read(fd, text.data() + done, text.size() - done)) > 0) {
    done += static_cast<size_t>(got);
  }
  close(fd);
  if (got < 0) {
    *error = "cannot read " + path + ": " + Reason();
    return std::nullopt;
  }
  if (done > kMaxKeyFileSize) {
    *error = path + " is too large to be a key";
    return std::nullopt;
  }
  text.resize(done);
  return text;
}

}  // namespace

int RunKeygen(Arguments arguments) {
  const auto parsed = ParseWithOutput(arguments);
  if (!parsed || !parsed->output || !parsed->positional.empty() || parsed->output->empty()) {
    return Fail("keygen", "usage: launcher-tool keygen -o PREFIX");
  }
  const auto pair = ed25519::GenerateKeyPair();
  if (!pair) return Fail("keygen", "cannot generate an Ed25519 key pair");
  const std::string key_path = *parsed->output + ".key";
  const std::string public_path = *parsed->output + ".pub";
  const std::string public_line = pair->public_base64 + "\n";
  std::string error;
  // An existing private key is never overwritten: losing it would orphan every client that
  // trusts it.
  if (!WriteFile(key_path, pair->private_pem.data(), pair->private_pem.size(), 0600, true,
                 &error)) {
    return Fail("keygen", error);
  }
  if (!WriteFile(public_path, public_line.data(), public_line.size(), 0644, false, &error)) {
    // A private key left behind would make the next run with this prefix fail, as it is not
    // overwritten.
    unlink(key_path.c_str());
    return Fail("keygen", error);
  }
  // Standard output carries the public key alone, so a script can capture it.
  std::printf("%s", public_line.c_str());
  std::fprintf(stderr,
               "wrote %s (keep it secret) and %s; put the key above into [global] as "
               "updatePublicKey\n",
               key_path.c_str(), public_path.c_str());
  return 0;
}

int RunSign(Arguments arguments) {
  const auto parsed = ParseWithOutput(arguments);
  if (!parsed || parsed->positional.size() != 2 || (parsed->output && parsed->output->empty())) {
    return Fail("sign", "usage: launcher-tool sign KEY FILE [-o SIG]");
  }
  const std::string& key_path = parsed->positional[0];
  const std::string& file_path = parsed->positional[1];
  // Without -o, signing `client` writes `client.sig`.
  const std::string signature_path = parsed->output.value_or(file_path + ".sig");
  std::string error;
  const auto key = ReadKeyFile(key_path, &error);
  if (!key) return Fail("sign", error);
  platform::linux_backend::PosixFileSystem files;
  const auto file = files.MapReadOnly(file_path, nullptr);
  if (!file) return Fail("sign", "cannot read " + file_path);
  const auto signature = ed25519::Sign(*key, file->Bytes());
  if (!signature) return Fail("sign", key_path + " is not an Ed25519 private key");
  if (!WriteFile(signature_path, signature->data(), signature->size(), 0644, false, &error)) {
    return Fail("sign", error);
  }
  std::fprintf(stderr, "wrote %s\n", signature_path.c_str());
  return 0;
}

}  // namespace launcher::tool
