/*
 * Accepts every batch in full and stores it in arrival order, while the cursor and button answers
 * come from public fields that a test sets or reads.
 */
#pragma once
// An input injector that keeps every batch, for tables of expected events.

#include <span>
#include <vector>

#include "platform/inject/input_injector.h"
#include "platform/inject/vk_codes.h"

namespace penhost::output::testing_output {

class RecordingInjector final : public platform::IInputInjector {
 public:
  unsigned SendInput(std::span<const platform::Input> batch) override {
    // The batch is copied because the span only views the caller's storage, which may be gone when
    // the test looks.
    batches.emplace_back(batch.begin(), batch.end());
    return static_cast<unsigned>(batch.size());
  }
  uint16_t VkToScan(uint16_t vk) override { return platform::VkToScan1(vk); }
  uint64_t MessageExtraInfo() override { return 0; }
  bool GetCursorPos(int32_t& x, int32_t& y) override {
    x = cursorX;
    y = cursorY;
    return true;
  }
  bool SetCursorPos(int32_t x, int32_t y) override {
    cursorX = x;
    cursorY = y;
    // Counts calls, so setting the same position again still shows.
    ++cursorSets;
    return true;
  }
  bool IsKeyDown(uint16_t) override { return false; }
  bool ButtonsSwapped() override { return swapped; }

  std::vector<std::vector<platform::Input>> batches;
  int32_t cursorX = 0, cursorY = 0;
  int cursorSets = 0;
  bool swapped = false;
};

}  // namespace penhost::output::testing_output
