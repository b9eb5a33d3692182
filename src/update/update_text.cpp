#include "update/update_text.h"

#include <vector>

#include "util/leading_int.h"

namespace launcher {
namespace {

// `prefix` must be in lower case: only the text's letters are folded.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// The first `count` pieces between dots, as strtok gives them.
std::vector<std::string_view> DotPieces(std::string_view text, size_t count) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (pieces.size() < count) {
    // Skipping dots first makes "1..2" give "1" and "2". After the last piece `start` is npos,
    // where this search finds nothing and the loop ends.
    start = text.find_first_not_of('.', start);
    if (start == std::string_view::npos) break;
    const size_t end = text.find('.', start);
    pieces.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    start = end;
  }
  return pieces;
}

}  // namespace

std::string BuildServerUrl(std::string_view host, int port, std::string_view path) {
  if (host.empty()) return {};
  std::string url;
  if (!StartsWithNoCase(host, "http://") && !StartsWithNoCase(host, "https://")) url = "http://";
  url += host;
  url += ':';
  url += std::to_string(port);
  url += path;
  return url;
}

bool HasHttpsScheme(std::string_view host) { return StartsWithNoCase(host, "https://"); }

int DefaultServerPort(std::string_view host) { return HasHttpsScheme(host) ? 443 : 80; }

VersionPair ParseVersionPair(std::string_view text) {
  const std::vector<std::string_view> pieces = DotPieces(text, 2);
  VersionPair pair;
  if (!pieces.empty()) pair.major = ParseLeadingInt(pieces[0]);
  if (pieces.size() > 1) pair.minor = ParseLeadingInt(pieces[1]);
  return pair;
}

bool IsNewerVersion(const VersionPair& local, const VersionPair& remote) {
  // Numbers, not text, are compared, so 1.10 is newer than 1.9.
  return local.major < remote.major || (local.major == remote.major && local.minor < remote.minor);
}

}  // namespace launcher
