#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls.h"

namespace launcher::platform::fake {

// A control that keeps what the core set and lets a test play the player: click it, choose an
// item of its list.
class FakeControl : public Control {
 public:
  // `registry` lists the live controls of its window or panel by ID.
  FakeControl(const ControlSpec& spec, ControlEvents& events,
              std::map<int, FakeControl*>& registry);
  ~FakeControl() override;

  void SetBounds(const Rect& client) override {
    ++core_changes_;
    bounds_ = client;
  }
  void Show(bool visible) override {
    ++core_changes_;
    visible_ = visible;
  }
  bool IsVisible() const override { return visible_; }
  void SetText(const std::string& text) override {
    ++core_changes_;
    text_ = text;
  }
  std::string GetText() const override { return text_; }
  void SetChecked(bool checked) override {
    ++core_changes_;
    checked_ = checked;
  }
  bool IsChecked() const override { return checked_; }
  int AddItem(const std::string& text) override;
  int GetSelection() const override { return selection_; }

  // The player's side. A check box toggles before it tells; a static tells only when it
  // notifies.
  void Click();
  // Chooses an item (-1: none) and tells of the change.
  void Select(int index);

  const ControlSpec& spec() const { return spec_; }
  const Rect& bounds() const { return bounds_; }
  const std::vector<std::string>& items() const { return items_; }
  // How often the core has changed the control (bounds, visibility, text, check, items): what
  // the player's own clicks and choices do is not counted.
  int core_changes() const { return core_changes_; }

 private:
  ControlSpec spec_;
  ControlEvents& events_;
  std::map<int, FakeControl*>& registry_;
  Rect bounds_;
  bool visible_ = true;
  std::string text_;
  bool checked_ = false;
  std::vector<std::string> items_;
  int selection_ = -1;
  int core_changes_ = 0;
};

class FakePanel : public Panel {
 public:
  FakePanel(const PanelSpec& spec, std::vector<FakePanel*>& registry);
  ~FakePanel() override;

  void SetBounds(const Rect& client) override { bounds_ = client; }
  void Show(bool visible) override { visible_ = visible; }
  bool IsVisible() const override { return visible_; }
  std::unique_ptr<Control> CreateControl(const ControlSpec& spec, ControlEvents& events) override;

  const PanelSpec& spec() const { return spec_; }
  const Rect& bounds() const { return bounds_; }
  // The live control of that ID, or null.
  FakeControl* control(int id) const;
  const std::map<int, FakeControl*>& controls() const { return controls_; }

 private:
  PanelSpec spec_;
  std::vector<FakePanel*>& registry_;
  Rect bounds_;
  bool visible_ = false;
  std::map<int, FakeControl*> controls_;
};

}  // namespace launcher::platform::fake
