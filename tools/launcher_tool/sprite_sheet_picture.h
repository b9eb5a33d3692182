#pragma once

#include "linux/cairo_bitmap.h"
#include "package/launcher_config.h"
#include "platform/bitmap.h"

namespace launcher::tool {

// The skin's sprite sheet enlarged on a checkerboard (where it is transparent), each cell the
// game window cuts outlined and tagged with its [gamePicN] number: the frame pieces' cells
// once, the title-bar buttons' cells with their three faces. A legend below names each cell's
// size, place and users, then the keys that name no usable cell.
platform::linux_backend::CairoSurface DrawSpriteSheet(const Bitmap& sheet,
                                                      const LauncherConfig& config);

}  // namespace launcher::tool
