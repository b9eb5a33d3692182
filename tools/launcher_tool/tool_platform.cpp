/*
 * Builds the tool's services from the Linux ones, replacing message boxes and, if given, files.
 */
#include "tool_platform.h"

namespace launcher::tool {

platform::Services ToolPlatform::services() {
  const platform::Services base = linux_.services();
  platform::FileSystem& files = client_files_ ? *client_files_ : base.files;
  return platform::WithParts(base, files, messages_);
}

}  // namespace launcher::tool
