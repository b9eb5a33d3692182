/*
 * Owns one concrete object for each operating-system service and lends them out together as a
 * bundle of references to their abstract interfaces. The references point into the LinuxPlatform
 * itself, so it must outlive every Services taken from it.
 */
#pragma once

#include "platform/linux/curl_http_client.h"
#include "platform/linux/ed25519_code_signing.h"
#include "platform/linux/gtk_message_boxes.h"
#include "platform/linux/iconv_text_codec.h"
#include "platform/linux/openssl_md5.h"
#include "platform/linux/png_image_decoder.h"
#include "platform/linux/posix_file_system.h"
#include "platform/linux/posix_process_control.h"
#include "platform/linux/xdg_shortcuts.h"
#include "platform/services.h"
#include "update/shell_replacement_script.h"

namespace launcher::platform::linux_backend {

// The Linux backend, one of each service.
class LinuxPlatform {
 public:
  explicit LinuxPlatform(HttpTimeouts timeouts = {}) : http_(timeouts) {}
  // A copy would hold its own set of services, while a Services already handed out would still
  // refer to the first.
  LinuxPlatform(const LinuxPlatform&) = delete;
  LinuxPlatform& operator=(const LinuxPlatform&) = delete;

  Services services() {
    // Positional: the order must follow the fields of Services.
    return {files_,     http_,   processes_, md5_,  signing_,
            shortcuts_, images_, messages_,  text_, update_script_};
  }

 private:
  PosixFileSystem files_;
  CurlHttpClient http_;
  PosixProcessControl processes_;
  OpenSslMd5 md5_;
  // Built from files_, so it must stay declared after it: members are initialised in declaration
  // order.
  Ed25519CodeSigning signing_{files_};
  XdgShortcuts shortcuts_;
  PngImageDecoder images_;
  GtkMessageBoxes messages_;
  IconvTextCodec text_;
  ShellReplacementScript update_script_;
};

}  // namespace launcher::platform::linux_backend
