#pragma once
// QuietPenDesktop: a desktop for tests and benches that answers every call of
// the pen pipeline and the output back-ends with "no", 0 or empty and makes
// no input. Fixtures derive from it and answer what they watch.

#include <string>
#include <string_view>

#include "penhost/output/pen_desktop.h"
#include "penhost/output/pen_output.h"

namespace penhost::output::testing_output {

class QuietPenDesktop : public penhost::output::IPenDesktop {
 public:
  using CursorWindow = penhost::output::CursorWindow;
  CursorWindow WindowUnderCursor(bool) override { return {}; }
  uint32_t ForegroundPid() override { return 0; }
  void ActivateWindow(const CursorWindow&) override {}
  void ImagePath(const CursorWindow&, std::string& out) override { out.clear(); }
  std::string ForegroundAppPath() override { return {}; }
  bool IsShiftDown() override { return false; }
  void Sleep(uint32_t) override {}
  bool PostMessage(platform::WindowHandle, uint32_t, uint64_t, int64_t) override { return false; }
  void UiAppPath(std::string& out) override { out.clear(); }
  bool IsWinInkDisabledApp(std::string_view) override { return false; }
  bool InjectReady() override { return false; }
  bool PointerInjectionOn() override { return false; }
  bool VirtualHidConnected() override { return false; }
  platform::WindowHandle CompanionWnd() override { return 0; }
  uint32_t CompanionMessage() override { return 0; }
  int PenTool(std::string_view, std::string_view) override { return penhost::output::kToolBrush; }
  bool IsNeedSetCursorPosApp(const std::string&, bool) override { return false; }
  bool IsShowPenData() override { return false; }
  void SendLiveAppPath(const std::string&) override {}
  void PressKeyCombo(uint8_t, uint16_t, int) override {}
  void SendWheel(int32_t) override {}
  void DoSoftKeyFunc(penhost::keys::IKeyTablet&, int) override {}
};

}  // namespace penhost::output::testing_output
