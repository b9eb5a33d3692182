/*
 * Builds the backend's services as members of one object and hands them out together as a Services
 * bundle, with the URL cache reached separately by reference. The members are made in the order
 * they are declared and destroyed in reverse, so that order carries the dependencies between them.
 */
#pragma once

#include "platform/services.h"
#include "update/batch_replacement_script.h"
#include "win32/advapi_md5.h"
#include "win32/authenticode_code_signing.h"
#include "win32/code_page_text_codec.h"
#include "win32/gdiplus_image_decoder.h"
#include "win32/gdiplus_session.h"
#include "win32/shell_link_shortcuts.h"
#include "win32/wide_text.h"
#include "win32/win32_file_system.h"
#include "win32/win32_message_boxes.h"
#include "win32/win32_process_control.h"
#include "win32/wininet_http_client.h"
#include "win32/wininet_url_cache.h"

namespace launcher::platform::win32_backend {

// The Win32 backend, one of each service. GDI+ runs for as long as the object lives.
class Win32Platform {
 public:
  explicit Win32Platform(HttpTimeouts timeouts = {}) : http_(timeouts) {}
  Win32Platform(const Win32Platform&) = delete;
  Win32Platform& operator=(const Win32Platform&) = delete;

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
  UrlCache& url_cache() { return url_cache_; }

 private:
  // First, so that GDI+ is running before the image decoder is made and stops only after it is
  // gone.
  GdiplusSession gdiplus_;
  Win32FileSystem files_;
  WinInetHttpClient http_;
  Win32ProcessControl processes_;
  AdvapiMd5 md5_;
  // Built on files_, which therefore has to be declared above it.
  AuthenticodeCodeSigning signing_{files_};
  ShellLinkShortcuts shortcuts_;
  GdiplusImageDecoder images_;
  Win32MessageBoxes messages_;
  CodePageTextCodec text_;
  BatchReplacementScript update_script_{ConsoleText};
  WinInetUrlCache url_cache_;
};

}  // namespace launcher::platform::win32_backend
