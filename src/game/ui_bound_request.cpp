/*
 * Runs the work on its own thread and posts the answer, which runs only while the owner's alive_
 * token exists.
 */
#include "game/ui_bound_request.h"

#include <utility>

namespace launcher {

UiBoundRequest::~UiBoundRequest() {
  // Dropped before the join, so an answer posted during the wait finds it gone.
  alive_.reset();
  Finish();
}

void UiBoundRequest::Start(std::function<Answer()> work) {
  thread_ = std::thread([this, work = std::move(work), alive = std::weak_ptr<int>(alive_)] {
    Answer answer = work();
    ui_.PostToUiThread([alive, answer = std::move(answer)] {
      if (alive.lock()) answer();
    });
  });
}

void UiBoundRequest::Finish() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace launcher
