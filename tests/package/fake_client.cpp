/*
 * Runs a client configuration on fake platform services fitted with this object's own image
 * decoder and text codec. Packages are stored as the fake's executable file, from which Parse then
 * opens and reads them.
 */
#include "fake_client.h"

#include <utility>

#include "support/packed_client.h"

namespace launcher::testing {
namespace {

platform::Services WireRealCodecs(platform::fake::FakePlatform& fake,
                                  platform::ImageDecoder& images, platform::TextCodec& text) {
  fake.images = &images;
  fake.text = &text;
  return fake.services();
}

}  // namespace

// Members initialise in declaration order, so services_ must be declared after fake_ and before
// config_.
FakeClient::FakeClient() : services_(WireRealCodecs(fake_, decoder_, codec_)), config_(services_) {}

void FakeClient::InstallPackage(const std::vector<ZipSource>& entries) {
  InstallExecutable(PackedClient(entries));
}

void FakeClient::InstallExecutable(std::vector<uint8_t> bytes) {
  fake_.files.SetFile(fake_.files.ExecutablePath(), std::move(bytes));
}

bool FakeClient::Parse(const std::string& cg_text) {
  InstallPackage({{"config/cg.txt", TextBytes(cg_text)}});
  // Each step needs the one before it, and the first failure ends the chain with false.
  return config_.OpenPackage() && config_.LoadIni("config/cg.txt") && config_.ParseSettings();
}

std::vector<platform::fake::FakeMessageBoxes::Shown> FakeClient::Messages() const {
  return fake_.messages.shown();
}

}  // namespace launcher::testing
