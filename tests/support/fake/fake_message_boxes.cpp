/*
 * Notes each box under the mutex and returns the stored answer without waiting for anyone; the
 * answer is not used up, so it serves until set_answer replaces it.
 */
#include "support/fake/fake_message_boxes.h"

namespace launcher::platform::fake {

int FakeMessageBoxes::Show(std::string_view text, std::string_view caption, unsigned flags) {
  std::lock_guard lock(mutex_);
  shown_.push_back({std::string(text), std::string(caption), flags});
  return answer_;
}

void FakeMessageBoxes::set_answer(int answer) {
  std::lock_guard lock(mutex_);
  answer_ = answer;
}

std::vector<FakeMessageBoxes::Shown> FakeMessageBoxes::shown() const {
  std::lock_guard lock(mutex_);
  return shown_;
}

}  // namespace launcher::platform::fake
