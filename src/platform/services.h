#pragma once

#include <type_traits>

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

namespace services_detail {

template <typename Service>
Service& PartFor(Service& own) {
  return own;
}

template <typename Service, typename Part, typename... Rest>
Service& PartFor(Service& own, Part& part, Rest&... rest) {
  if constexpr (std::is_base_of_v<Service, Part>) {
    return part;
  } else {
    return PartFor(own, rest...);
  }
}

}  // namespace services_detail

// The same services with each given part in place of the member of its kind: a tool or a test
// that records, redirects or refuses one service keeps the backend's others.
template <typename... Parts>
Services WithParts(const Services& base, Parts&... parts) {
  using services_detail::PartFor;
  return {.files = PartFor(base.files, parts...),
          .http = PartFor(base.http, parts...),
          .processes = PartFor(base.processes, parts...),
          .md5 = PartFor(base.md5, parts...),
          .signing = PartFor(base.signing, parts...),
          .shortcuts = PartFor(base.shortcuts, parts...),
          .images = PartFor(base.images, parts...),
          .messages = PartFor(base.messages, parts...),
          .text = PartFor(base.text, parts...),
          .update_script = PartFor(base.update_script, parts...)};
}

}  // namespace launcher::platform
