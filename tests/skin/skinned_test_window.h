/*
 * Gives the skin tests a dialog on the fake window system and one-colour bitmaps to dress it with.
 * The caller's function adds the controls while Create runs, not in the constructor, and the
 * clicks on them then collect in commands for the test to compare.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "skin/translucent_dialog.h"
#include "support/fake/fake_window_system.h"

namespace launcher::testing {

inline Bitmap SolidBitmap(int32_t width, int32_t height, uint32_t pixel) {
  return Bitmap{.width = width,
                .height = height,
                .has_alpha = true,
                .pixels = std::vector<uint32_t>(static_cast<size_t>(width * height), pixel)};
}

// A skinned window whose controls the test makes; it records the clicks it is told of and the
// window system's requests to close.
class SkinnedTestWindow final : public CTranslucentDialog {
 public:
  using MakeControls = std::function<void(SkinControls&)>;

  SkinnedTestWindow(platform::fake::FakeWindowSystem& windows, const Bitmap& picture,
                    MakeControls make_controls = {})
      : CTranslucentDialog(windows, picture, "skinned", "Skinned"),
        make_controls_(std::move(make_controls)) {}

  // The cast is unchecked and holds because the constructor accepts only a FakeWindowSystem. Call
  // this after Create has succeeded, as GetWindow returns null when no window was made.
  platform::fake::FakeWindow& Fake() const {
    return static_cast<platform::fake::FakeWindow&>(*GetWindow());
  }
  void OnCloseRequested() override { ++close_requests; }

  std::vector<int> commands;
  int close_requests = 0;

 protected:
  void CreateCompanion() override {
    if (make_controls_) make_controls_(GetControls());
  }
  void OnCommand(int control_id) override { commands.push_back(control_id); }

 private:
  MakeControls make_controls_;
};

}  // namespace launcher::testing
