/*
 * Replaces message boxes with a list of what was shown and one reusable answer, kIdOk until a test
 * sets another.
 */
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/message_box.h"

namespace launcher::platform::fake {

// Records every box and gives the scripted answer.
class FakeMessageBoxes : public MessageBoxes {
 public:
  struct Shown {
    std::string text;
    std::string caption;
    unsigned flags = 0;
  };

  int Show(std::string_view text, std::string_view caption, unsigned flags) override;

  void set_answer(int answer);
  // A copy taken under the lock, so later boxes do not change it.
  std::vector<Shown> shown() const;

 private:
  mutable std::mutex mutex_;
  int answer_ = kIdOk;
  std::vector<Shown> shown_;
};

}  // namespace launcher::platform::fake
