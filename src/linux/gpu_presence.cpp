/*
 * Looks for a render node by name in a device folder and keeps the machine's answer.
 */
#include "linux/gpu_presence.h"

#include <dirent.h>

#include <string_view>

namespace launcher::platform::linux_backend {

bool HasGpuRenderNode(const std::string& dri_folder) {
  DIR* folder = opendir(dri_folder.c_str());
  // A folder that cannot be opened counts as no GPU.
  if (folder == nullptr) return false;
  bool found = false;
  while (const dirent* entry = readdir(folder)) {
    if (std::string_view(entry->d_name).starts_with("renderD")) {
      found = true;
      break;
    }
  }
  closedir(folder);
  return found;
}

bool MachineHasGpu() {
  // Initialised at the first call, even with several threads; later changes go unnoticed until a
  // restart.
  static const bool has_gpu = HasGpuRenderNode("/dev/dri");
  return has_gpu;
}

}  // namespace launcher::platform::linux_backend
