#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/code_signing.h"

namespace launcher::platform::fake {

// Gives a scripted verdict and records what it was asked to check.
class FakeCodeSigning : public CodeSigning {
 public:
  struct Check {
    std::string file;
    std::string public_key;
    bool offered_key = false;
    bool offered_companion = false;
  };

  bool VerifyUpdate(const std::string& file, const UpdateSignatureSource& source) override;

  void set_verdict(bool verdict);
  std::vector<Check> checks() const;

 private:
  mutable std::mutex mutex_;
  bool verdict_ = true;
  std::vector<Check> checks_;
};

}  // namespace launcher::platform::fake
