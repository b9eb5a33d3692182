#pragma once

#include <string>
#include <string_view>

namespace launcher {

struct VersionPair {
  int major = 0;
  int minor = 0;
};

// "http://" + host + ":" + port + path; a host that already names its scheme ("http://" or
// "https://", in any case) is used unchanged. An empty host gives an empty address.
std::string BuildServerUrl(std::string_view host, int port, std::string_view path);

// Whether the server address begins with "https://", in any case.
bool HasHttpsScheme(std::string_view host);

// The port a server address means when the configuration names none: 443 for "https://",
// else 80.
int DefaultServerPort(std::string_view host);

// The first two dot-separated numbers of a version text, 0 for each one missing. Runs of dots
// count as one; each number is read like atoi, saturating instead of overflowing.
VersionPair ParseVersionPair(std::string_view text);

// True exactly when the remote pair is greater, major first.
bool IsNewerVersion(const VersionPair& local, const VersionPair& remote);

}  // namespace launcher
