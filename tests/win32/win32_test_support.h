#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace launcher::testing {

// Where a child window lies in a parent's client area.
platform::Rect PlacedIn(HWND child, HWND parent);

// A variable of the test's environment as UTF-8; empty when it is not set.
std::string EnvironmentValue(const char* name);
// A variable the test cannot do without; the test fails when it is missing.
std::string RequiredEnvironment(const char* name);

// The Windows name of a path of the machine Wine runs on ("/a/b" becomes "Z:\a\b");
// a Windows path is returned as it is.
std::string FromHostPath(const std::string& path);

// The loopback address of the demo platform the test runs beside, "http://127.0.0.1:PORT".
std::string DemoPlatformUrl();
// The folder the signing fixture script filled, as a Windows path.
std::string SigningFixtureDirectory();

// Whether an existing file can be opened for writing now (nobody holds it against that).
bool OpensForWriting(const std::string& path);

// Copies a file; the test fails when it cannot.
void CopyFileOrFail(const std::string& from, const std::string& to);

struct ProcessResult {
  bool started = false;
  bool ended = false;  // false when it was still running at the time-out, and was killed
  DWORD exit_code = 0;
};

// Starts the command line in the folder (the current one when empty) with the creation flags
// and waits for it to end.
ProcessResult RunProcess(const std::string& command_line, const std::string& directory,
                         std::chrono::milliseconds time_out, DWORD creation_flags = 0);

// Polls until the predicate holds or the time is up; the predicate's last answer.
template <typename Predicate>
bool WaitFor(Predicate predicate, std::chrono::milliseconds time_out) {
  const auto until = std::chrono::steady_clock::now() + time_out;
  while (!predicate()) {
    if (std::chrono::steady_clock::now() >= until) return predicate();
    Sleep(50);
  }
  return true;
}

// The throwaway root certificate of the signing fixture, trusted by this Wine prefix (the
// current user's ROOT store) for the life of the object.
class TrustedTestRoot {
 public:
  explicit TrustedTestRoot(const std::string& der_file);
  ~TrustedTestRoot();
  TrustedTestRoot(const TrustedTestRoot&) = delete;
  TrustedTestRoot& operator=(const TrustedTestRoot&) = delete;

 private:
  std::vector<uint8_t> der_;
};

}  // namespace launcher::testing
