#pragma once

#include <string>
#include <vector>

#include "package/launcher_config.h"
#include "support/fake/fake_platform.h"
#include "linux/iconv_text_codec.h"
#include "linux/png_image_decoder.h"
#include "support/archive_fixture.h"

namespace launcher::testing {

// A client on the fake platform whose executable file is given by the test; pictures and GBK
// text go through the real decoder and codec.
class FakeClient {
 public:
  FakeClient();

  // The executable is a small PE32 image with `entries` appended as its package.
  void InstallPackage(const std::vector<ZipSource>& entries);
  void InstallExecutable(std::vector<uint8_t> bytes);
  // OpenPackage, LoadIni and ParseSettings on a package holding only this cg.txt.
  bool Parse(const std::string& cg_text);

  std::vector<platform::fake::FakeMessageBoxes::Shown> Messages() const;

  platform::fake::FakePlatform& fake() { return fake_; }
  LauncherConfig& config() { return config_; }

 private:
  platform::linux_backend::PngImageDecoder decoder_;
  platform::linux_backend::IconvTextCodec codec_;
  platform::fake::FakePlatform fake_;
  platform::Services services_;
  LauncherConfig config_;
};

}  // namespace launcher::testing
