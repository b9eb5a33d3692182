#pragma once

#include <string>

namespace launcher::platform::linux_backend {

// Whether the machine offers a GPU for rendering: a DRM render node (renderD*) in `dri_folder`.
// Without one, GL is Mesa's software rasteriser.
bool HasGpuRenderNode(const std::string& dri_folder);
// The same for this machine, looked up once: GTK's start and every view ask it.
bool MachineHasGpu();

}  // namespace launcher::platform::linux_backend
