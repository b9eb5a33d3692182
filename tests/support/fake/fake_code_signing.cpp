/*
 * Answers signature checks from a preset verdict and logs each request. One mutex guards verdict,
 * log and held file, so a test may read them while another thread verifies. The companion fetcher
 * is only noted, not called.
 */
#include "support/fake/fake_code_signing.h"

namespace launcher::platform::fake {

bool FakeCodeSigning::VerifyUpdate(const std::string& file, const UpdateSignatureSource& source) {
  std::lock_guard lock(mutex_);
  checks_.push_back({file, source.public_key, !source.public_key.empty(),
                     static_cast<bool>(source.fetch_companion)});
  // A failed check also drops the file held from an earlier success.
  held_ = verdict_ ? file : std::string();
  return verdict_;
}

void FakeCodeSigning::Release() {
  std::lock_guard lock(mutex_);
  held_.clear();
}

std::string FakeCodeSigning::held() const {
  std::lock_guard lock(mutex_);
  return held_;
}

void FakeCodeSigning::set_verdict(bool verdict) {
  std::lock_guard lock(mutex_);
  verdict_ = verdict;
}

std::vector<FakeCodeSigning::Check> FakeCodeSigning::checks() const {
  std::lock_guard lock(mutex_);
  return checks_;
}

}  // namespace launcher::platform::fake
