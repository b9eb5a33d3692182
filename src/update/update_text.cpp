#include "update/update_text.h"

#include <climits>
#include <vector>

namespace launcher {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// atoi's reading: blanks, an optional sign, digits up to the first other character.
int ReadInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// The first `count` pieces between dots, as strtok gives them.
std::vector<std::string_view> DotPieces(std::string_view text, size_t count) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (pieces.size() < count) {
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

std::string LastPathComponent(std::string_view path) {
  const size_t separator = path.find_last_of("/\\");
  return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

VersionPair ParseVersionPair(std::string_view text) {
  const std::vector<std::string_view> pieces = DotPieces(text, 2);
  VersionPair pair;
  if (!pieces.empty()) pair.major = ReadInt(pieces[0]);
  if (pieces.size() > 1) pair.minor = ReadInt(pieces[1]);
  return pair;
}

bool IsNewerVersion(const VersionPair& local, const VersionPair& remote) {
  return local.major < remote.major || (local.major == remote.major && local.minor < remote.minor);
}

}  // namespace launcher
