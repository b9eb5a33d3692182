#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace demo {

// What the demo pages are told to do next, one queue per page: a test or a person adds orders
// (calls of window.external for the page to make), the page takes them one by one, waiting on a
// held request, so that it acts at once without a timer of its own.
class PageOrders {
 public:
  // Keeps an order for `page`; false when it is no JSON object naming the member to call
  // ("call": a string).
  bool Add(const std::string& page, const std::string& order);
  // The oldest order for `page`, waiting up to `wait` for one; nothing when none came or the
  // server is stopping.
  std::optional<std::string> Take(const std::string& page, std::chrono::milliseconds wait);
  // Ends every wait, now and later.
  void Close();

 private:
  std::mutex mutex_;
  std::condition_variable added_;
  std::map<std::string, std::deque<std::string>> queues_;
  bool closed_ = false;
};

}  // namespace demo
