/*
 * Gathers the Linux implementation of each platform service in one object and hands them out
 * together as a Services value, which is how main passes them to the application and window
 * factories. The services live as members here, so main creates this object first and it outlives
 * everything built on them.
 */
#pragma once

#include "linux/curl_http_client.h"
#include "linux/ed25519_code_signing.h"
#include "linux/gtk_message_boxes.h"
#include "linux/iconv_text_codec.h"
#include "linux/openssl_md5.h"
#include "linux/png_image_decoder.h"
#include "linux/posix_file_system.h"
#include "linux/posix_process_control.h"
#include "linux/xdg_shortcuts.h"
#include "platform/services.h"
#include "update/shell_replacement_script.h"

namespace launcher::platform::linux_backend {

// The Linux backend, one of each service.
class LinuxPlatform {
 public:
  explicit LinuxPlatform(HttpTimeouts timeouts = {}) : http_(timeouts) {}
  LinuxPlatform(const LinuxPlatform&) = delete;
  LinuxPlatform& operator=(const LinuxPlatform&) = delete;

  Services services() {
    return {.files = files_,
            .http = http_,
            .processes = processes_,
            .md5 = md5_,
            .signing = signing_,
            .shortcuts = shortcuts_,
            .images = images_,
            .messages = messages_,
            .text = text_,
            .update_script = update_script_};
  }

 private:
  PosixFileSystem files_;
  CurlHttpClient http_;
  PosixProcessControl processes_;
  OpenSslMd5 md5_;
  // Built from files_, so files_ has to stay declared above it: members are initialised in
  // declaration order, whatever an initialiser list says.
  Ed25519CodeSigning signing_{files_};
  XdgShortcuts shortcuts_;
  PngImageDecoder images_;
  GtkMessageBoxes messages_;
  IconvTextCodec text_;
  ShellReplacementScript update_script_;
};

}  // namespace launcher::platform::linux_backend
