#pragma once

#include <span>
#include <string>

namespace launcher::tool {

// Each command takes the words after its name and returns the process's exit status.
using Arguments = std::span<const std::string>;

int RunPack(Arguments arguments);
int RunCheck(Arguments arguments);
int RunConfig(Arguments arguments);
int RunPlatform(Arguments arguments);
int RunUpdate(Arguments arguments);
int RunKeygen(Arguments arguments);
int RunSign(Arguments arguments);
int RunNewSkin(Arguments arguments);
int RunPreview(Arguments arguments);

}  // namespace launcher::tool
