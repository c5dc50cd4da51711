#pragma once
// DriverPenDesktop: the pen path's desktop (output/pen_desktop.h) in the real
// driver — the platform backends the composition root picked, the settings
// application's side, the outside windows, the key functions and the tuning
// files. Stateless between calls: the window under the cursor travels as a
// value from the pipeline to the calls that act on it.

#include "penhost/output/pen_desktop.h"
#include "penhost/pipeline/sample_desktop.h"

namespace penhost::keys {
class ZKeyFuncs;
}
namespace penhost::settings {
class ZWinInkDisabledApps;
}

namespace penhost::pipeline {

struct ZPenDriverDeps;

class DriverPenDesktop final : public output::IPenDesktop {
 public:
  DriverPenDesktop(const ZPenDriverDeps& deps, keys::ZKeyFuncs& funcs, settings::ZWinInkDisabledApps& winInkOff);

  output::CursorWindow WindowUnderCursor(bool fresh) override;
  uint32_t ForegroundPid() override;
  void ActivateWindow(const output::CursorWindow& w) override;
  void ImagePath(const output::CursorWindow& w, std::string& out) override;
  std::string ForegroundAppPath() override;
  bool IsShiftDown() override;
  void Sleep(uint32_t ms) override;
  bool PostMessage(platform::WindowHandle wnd, uint32_t msg, uint64_t wParam, int64_t lParam) override;
  void UiAppPath(std::string& out) override;
  bool IsWinInkDisabledApp(std::string_view fileTitle) override;
  bool InjectReady() override;
  bool PointerInjectionOn() override;
  bool VirtualHidConnected() override;
  platform::WindowHandle CompanionWnd() override;
  uint32_t CompanionMessage() override;
  int PenTool(std::string_view appPath, std::string_view modelCode) override;
  bool IsNeedSetCursorPosApp(const std::string& appPath, bool rightHeld) override;
  bool IsShowPenData() override;
  void SendLiveAppPath(const std::string& appPath) override;
  void PressKeyCombo(uint8_t vk, uint16_t mods, int kind) override;
  void SendWheel(int32_t amount) override;
  void DoSoftKeyFunc(keys::IKeyTablet& tablet, int index) override;

 private:
  const ZPenDriverDeps& m_Deps;
  keys::ZKeyFuncs& m_Funcs;
  settings::ZWinInkDisabledApps& m_WinInkOff;
  ZSampleDesktop m_Sample;
};

}  // namespace penhost::pipeline
