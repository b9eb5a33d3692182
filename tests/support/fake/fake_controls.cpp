/*
 * Plays windowless controls and panels in memory. Each object enters itself in a registry on
 * construction and leaves it on destruction, so tests find live ones by lookup; the registry must
 * therefore outlive its entries.
 */
#include "support/fake/fake_controls.h"

#include <algorithm>

namespace launcher::platform::fake {

FakeControl::FakeControl(const ControlSpec& spec, ControlEvents& events,
                         std::map<int, FakeControl*>& registry)
    : spec_(spec), events_(events), registry_(registry), bounds_(spec.bounds), text_(spec.text) {
  registry_[spec.id] = this;
}

FakeControl::~FakeControl() { registry_.erase(spec_.id); }

int FakeControl::AddItem(const std::string& text) {
  ++core_changes_;
  // Items stay sorted, with a duplicate placed after its equals. Adding "b" to "a", "c" returns 1,
  // and a selection at 1 moves to 2 to stay on "c".
  const auto place = std::upper_bound(items_.begin(), items_.end(), text);
  const int index = static_cast<int>(place - items_.begin());
  items_.insert(place, text);
  if (selection_ >= index) ++selection_;
  return index;
}

void FakeControl::Click() {
  if (spec_.kind == ControlKind::kCheckBox) checked_ = !checked_;
  if (spec_.kind == ControlKind::kStatic && !spec_.notify) return;
  events_.OnControlCommand(spec_.id);
}

void FakeControl::Select(int index) {
  // An index out of range clears the selection but leaves the text, and the event is still sent.
  selection_ = index >= 0 && static_cast<size_t>(index) < items_.size() ? index : -1;
  if (selection_ >= 0) text_ = items_[static_cast<size_t>(selection_)];
  events_.OnControlCommand(spec_.id);
}

FakePanel::FakePanel(const PanelSpec& spec, std::vector<FakePanel*>& registry)
    : spec_(spec), registry_(registry), bounds_(spec.bounds) {
  registry_.push_back(this);
}

FakePanel::~FakePanel() { std::erase(registry_, this); }

std::unique_ptr<Control> FakePanel::CreateControl(const ControlSpec& spec, ControlEvents& events) {
  // The control keeps a reference to controls_, so it must be destroyed before this panel.
  return std::make_unique<FakeControl>(spec, events, controls_);
}

FakeControl* FakePanel::control(int id) const {
  const auto found = controls_.find(id);
  return found == controls_.end() ? nullptr : found->second;
}

}  // namespace launcher::platform::fake
