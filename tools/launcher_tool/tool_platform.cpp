#include "tool_platform.h"

namespace launcher::tool {

platform::Services ToolPlatform::services() {
  const platform::Services base = linux_.services();
  platform::FileSystem& files = client_files_ ? *client_files_ : base.files;
  return {files,          base.http,   base.processes, base.md5,  base.signing,
          base.shortcuts, base.images, messages_,      base.text, base.update_script};
}

}  // namespace launcher::tool
