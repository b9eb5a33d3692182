#pragma once

#include "platform/services.h"
#include "support/fake/failing_services.h"
#include "support/fake/fake_code_signing.h"
#include "support/fake/fake_file_system.h"
#include "support/fake/fake_http_client.h"
#include "support/fake/fake_message_boxes.h"
#include "support/fake/fake_process_control.h"
#include "support/fake/fake_replacement_script.h"
#include "support/fake/fake_shortcuts.h"

namespace launcher::platform::fake {

// One of each fake. MD5, picture decoding and GBK text are worth nothing faked: tests point
// md5, images and text at the real classes; until they do, every call fails and is counted.
// update_script likewise starts at a plain fake and may be pointed at a real script.
struct FakePlatform {
  FakeFileSystem files;
  FakeHttpClient http;
  FakeProcessControl processes;
  FakeCodeSigning signing;
  FakeShortcuts shortcuts;
  FakeMessageBoxes messages;
  FailingMd5 failing_md5;
  FailingImageDecoder failing_images;
  FailingTextCodec failing_text;
  FakeReplacementScript fake_update_script;

  Md5* md5 = &failing_md5;
  ImageDecoder* images = &failing_images;
  TextCodec* text = &failing_text;
  const ReplacementScript* update_script = &fake_update_script;

  Services services() {
    return {.files = files,
            .http = http,
            .processes = processes,
            .md5 = *md5,
            .signing = signing,
            .shortcuts = shortcuts,
            .images = *images,
            .messages = messages,
            .text = *text,
            .update_script = *update_script};
  }
};

}  // namespace launcher::platform::fake
