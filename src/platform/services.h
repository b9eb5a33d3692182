#pragma once

#include "platform/code_signing.h"
#include "platform/files.h"
#include "platform/http.h"
#include "platform/images.h"
#include "platform/md5.h"
#include "platform/message_box.h"
#include "platform/processes.h"
#include "platform/replacement_script.h"
#include "platform/shortcuts.h"
#include "platform/text_codec.h"

namespace launcher::platform {

// Everything the core asks of the operating system. A backend's factory fills it; the core
// never asks which backend it runs on.
struct Services {
  FileSystem& files;
  HttpClient& http;
  ProcessControl& processes;
  Md5& md5;
  CodeSigning& signing;
  Shortcuts& shortcuts;
  ImageDecoder& images;
  MessageBoxes& messages;
  TextCodec& text;
  // How this platform swaps a running executable for a new one.
  const ReplacementScript& update_script;
};

}  // namespace launcher::platform
