/*
 * Builds a PlatformApiClient whose HTTP traffic is scripted by the fake platform while its MD5 is
 * real, so that tests can compare requested addresses and signed texts byte for byte. Tests edit
 * `settings` in place to change what later queries send.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "package/launcher_config.h"
#include "support/fake/fake_platform.h"
#include "linux/openssl_md5.h"
#include "platform_api/platform_api_client.h"
#include "support/demo_settings.h"

namespace launcher::testing {

// The real MD5, remembering every text it digested.
class RecordingMd5 : public platform::Md5 {
 public:
  std::array<uint8_t, 16> Digest(std::span<const uint8_t> bytes) override {
    // The span belongs to the caller, so its bytes are copied here for checks made after the call.
    inputs_.emplace_back(bytes.begin(), bytes.end());
    return real_.Digest(bytes);
  }
  const std::vector<std::string>& inputs() const { return inputs_; }

 private:
  platform::linux_backend::OpenSslMd5 real_;
  std::vector<std::string> inputs_;
};

// A PlatformApiClient on the fake backend with the real MD5.
class ApiClientTest : public ::testing::Test {
 protected:
  explicit ApiClientTest(GlobalSettings initial = DemoPlatformSettings("http://api.test/api/"))
      : settings(std::move(initial)), services(WireMd5()), client(services, settings) {}

  std::vector<std::string> Urls() const { return fake.http.requested_urls(); }

  // Members are initialised in this order. WireMd5 uses `md5` and `fake` while `services` is being
  // built, and `client` takes `services` and `settings`, so it has to come last.
  RecordingMd5 md5;
  platform::fake::FakePlatform fake;
  GlobalSettings settings;
  platform::Services services;
  PlatformApiClient client;

 private:
  platform::Services WireMd5() {
    fake.md5 = &md5;
    return fake.services();
  }
};

}  // namespace launcher::testing
