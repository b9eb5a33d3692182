/*
 * Hands orders from those who add them to the pages that wait for them, through one queue per
 * page. Add checks an order before queueing it, Take blocks until its page's queue has one, and
 * Close releases the waiting calls.
 */
#include "page_orders.h"

#include <json/json.h>

#include <memory>

namespace demo {
namespace {

bool IsOrder(const std::string& text) {
  Json::CharReaderBuilder builder;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value order;
  if (!reader->parse(text.data(), text.data() + text.size(), &order, nullptr)) return false;
  // The object test must come first: looking up a member in an array or a string throws in
  // jsoncpp.
  return order.isObject() && order["call"].isString();
}

}  // namespace

bool PageOrders::Add(const std::string& page, const std::string& order) {
  if (page.empty() || !IsOrder(order)) return false;
  {
    const std::lock_guard lock(mutex_);
    queues_[page].push_back(order);
  }
  // Waiters for different pages share this condition, so waking just one could wake the wrong
  // page's and leave the order lying.
  added_.notify_all();
  return true;
}

std::optional<std::string> PageOrders::Take(const std::string& page,
                                            std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  // The reference stays good while the wait releases the mutex, since adding other pages to a
  // std::map does not move its elements and no queue is ever erased.
  std::deque<std::string>& queue = queues_[page];
  // Closing wins over a queue that still holds orders.
  if (!added_.wait_for(lock, wait, [&] { return closed_ || !queue.empty(); }) || closed_) {
    return std::nullopt;
  }
  std::string order = std::move(queue.front());
  queue.pop_front();
  return order;
}

void PageOrders::Close() {
  {
    const std::lock_guard lock(mutex_);
    closed_ = true;
  }
  added_.notify_all();
}

}  // namespace demo
