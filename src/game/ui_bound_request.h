#pragma once

#include <functional>
#include <memory>
#include <thread>

#include "platform/window_system.h"

namespace launcher {

// One blocking piece of work (a platform request) on a thread of its own, whose answer is
// handed back to the user-interface thread; an answer arriving after its owner has gone is
// dropped, so the owner never waits for the network while the window is running.
class UiBoundRequest {
 public:
  // What the work hands back: run on the user-interface thread.
  using Answer = std::function<void()>;

  explicit UiBoundRequest(platform::WindowSystem& ui) : ui_(ui) {}
  // Drops an answer still on its way and waits for the thread.
  ~UiBoundRequest();
  UiBoundRequest(const UiBoundRequest&) = delete;
  UiBoundRequest& operator=(const UiBoundRequest&) = delete;

  // Once per object: `work` runs on the thread and returns its answer.
  void Start(std::function<Answer()> work);
  // Waits until the work has posted its answer.
  void Finish();

 private:
  platform::WindowSystem& ui_;
  std::thread thread_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace launcher
