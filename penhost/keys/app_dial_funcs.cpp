#include "penhost/keys/app_dial_funcs.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "foundation/text_convert.h"
#include "penhost/keys/key_actions.h"
#include "penhost/keys/key_func_bits.h"
#include "penhost/output/key_board_obj.h"
#include "penhost/output/key_names.h"

namespace penhost::keys {
namespace {

enum class DialApp { None, Photoshop, Lightroom, Premiere, ClipStudio, TVPaint };

struct AppName {
  std::string_view name;
  DialApp app;
};
// The first one the normalised class name contains wins.
constexpr std::array<AppName, 5> kDialApps = {
    AppName{"photoshop", DialApp::Photoshop}, AppName{"lightroom", DialApp::Lightroom},
    AppName{"premiere", DialApp::Premiere}, AppName{"clipstudiopaint", DialApp::ClipStudio},
    AppName{"tvpaintanimation", DialApp::TVPaint}};

// Function names as the settings application stores them.
constexpr std::string_view kAdjustParam = "调整选中参数";
constexpr std::string_view kSwitchLayer = "切换图层";
constexpr std::string_view kBrushSize = "画笔尺寸";
constexpr std::string_view kBrushFlow = "画笔流量";
constexpr std::string_view kBrushOpacity = "画笔不透明度";
constexpr std::string_view kCanvasRotate = "画布旋转";
constexpr std::string_view kAdjustSlider = "调整选中滑动条";
constexpr std::string_view kPrevNextFrame = "上一帧/下一帧";
constexpr std::string_view kTimeZoom = "时间单位缩放";
constexpr std::string_view kCanvasZoom = "画布缩放";

constexpr const char* kFlowFormat = "%02d";

DialApp FindDialApp(std::string_view application) {
  std::string name;
  for (char c : foundation::ToLowerAscii(application)) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') name.push_back(c);
  }
  for (const AppName& a : kDialApps) {
    if (name.find(a.name) != std::string::npos) return a.app;
  }
  return DialApp::None;
}

// The key of one of two names, by direction (0 the first).
const char* Pick(int direction, const char* first, const char* second) { return direction == 0 ? first : second; }

}  // namespace

ZAppDialFuncs::ZAppDialFuncs(ZKeyActions& actions) : m_Actions(actions) {}

int ZAppDialFuncs::BrushFlow() const {
  std::lock_guard lock(m_Lock);
  return m_nFlow;
}

int ZAppDialFuncs::BrushOpacity() const {
  std::lock_guard lock(m_Lock);
  return m_nOpacity;
}

void ZAppDialFuncs::ClickNamed(const char* name, uint16_t mask) {
  m_Actions.PressKeyCombo(output::FindKeyByName(name).code, mask, kKindClick);
}

void ZAppDialFuncs::Wheel(int direction) {
  m_Actions.DoMouseKeyFunc(direction == 0 ? kMouseWheelUp : kMouseWheelDown, 0, kKindPress);
}

int ZAppDialFuncs::StepValue(int& value, int direction, int steps) {
  std::lock_guard lock(m_Lock);
  value = std::clamp(direction == 0 ? value + steps : value - steps, kBrushValueMin, kBrushValueMax);
  return value;
}

void ZAppDialFuncs::TypeValue(int value, uint16_t mask) {
  char text[16];
  std::snprintf(text, sizeof text, kFlowFormat, value);
  m_Actions.DoCombKeys(mask, output::KeysFromText(text), kKindClick);
}

void ZAppDialFuncs::DoAppDialFunc(std::string_view application, std::string_view function, int direction,
                                  int steps) {
  switch (FindDialApp(application)) {
    case DialApp::Photoshop:
      return DoPhotoshopDial(function, direction, steps);
    case DialApp::Lightroom:
      return DoLightroomDial(function, direction);
    case DialApp::Premiere:
      return DoPremiereDial(function, direction);
    case DialApp::ClipStudio:
      return DoClipStudioDial(function, direction);
    case DialApp::TVPaint:
      return DoTVPaintDial(function, direction);
    case DialApp::None:
      return;
  }
}

void ZAppDialFuncs::DoPhotoshopDial(std::string_view function, int direction, int steps) {
  if (function == kAdjustParam) {
    m_Actions.TypeKey(0, direction == 0 ? kVkUp : kVkDown);
  } else if (function == kSwitchLayer) {
    ClickNamed(Pick(direction, "]", "["), output::kModAlt);
  } else if (function == kBrushSize) {
    ClickNamed(Pick(direction, "]", "["));
  } else if (function == kBrushFlow) {
    TypeValue(StepValue(m_nFlow, direction, steps), output::kModShift);
  } else if (function == kBrushOpacity) {
    TypeValue(StepValue(m_nOpacity, direction, steps), 0);
  } else if (function == kCanvasRotate) {
    ClickNamed(Pick(direction, "F13", "F14"), output::kModAlt);
  }
}

void ZAppDialFuncs::DoLightroomDial(std::string_view function, int direction) {
  if (function == kAdjustSlider) Wheel(direction);
}

void ZAppDialFuncs::DoPremiereDial(std::string_view function, int direction) {
  if (function == kPrevNextFrame) {
    ClickNamed(Pick(direction, "←", "→"));
  } else if (function == kAdjustSlider) {
    Wheel(direction);
  } else if (function == kTimeZoom) {
    ClickNamed(Pick(direction, "-", "="));
  }
}

void ZAppDialFuncs::DoClipStudioDial(std::string_view function, int direction) {
  if (function == kCanvasZoom) {
    Wheel(direction);
  } else if (function == kCanvasRotate) {
    ClickNamed(Pick(direction, "'", "-"));
  }
}

void ZAppDialFuncs::DoTVPaintDial(std::string_view function, int direction) {
  if (function == kPrevNextFrame) {
    ClickNamed(Pick(direction, "→", "←"));
  } else if (function == kAdjustParam) {
    Wheel(direction);
  } else if (function == kSwitchLayer) {
    ClickNamed(Pick(direction, "↑", "↓"));
  }
}

}  // namespace penhost::keys
