#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/code_signing.h"

namespace launcher::platform::fake {

// Gives a scripted verdict, records what it was asked to check and holds what it passed.
class FakeCodeSigning : public CodeSigning {
 public:
  struct Check {
    std::string file;
    std::string public_key;
    bool offered_key = false;
    bool offered_companion = false;
  };

  bool VerifyUpdate(const std::string& file, const UpdateSignatureSource& source) override;
  void Release() override;

  void set_verdict(bool verdict);
  std::vector<Check> checks() const;
  // The file that verified last and was not released, as a backend would keep it open.
  std::string held() const;

 private:
  mutable std::mutex mutex_;
  bool verdict_ = true;
  std::vector<Check> checks_;
  std::string held_;
};

}  // namespace launcher::platform::fake
