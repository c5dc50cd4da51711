#pragma once
// ZDialFuncs: one step, or a burst of steps, of a dial or touch ring: runs
// the function of the dial's current group (built-in preset, custom keys,
// modifier and wheel, media, or an application's named function).

#include <cstdint>

namespace foundation {
struct ZMKeyStateRec;
}
namespace penhost::settings {
using ZMKeyState = foundation::ZMKeyStateRec;
}

namespace penhost::keys {

class IKeyTablet;
class ZAppDialFuncs;
class ZKeyActions;
struct ZKeyFuncContext;

// Default functions of class 1.
inline constexpr int kPresetZoom = 0;
inline constexpr int kPresetRotate = 1;
inline constexpr int kPresetBrushSize = 2;
inline constexpr int kPresetScroll = 3;

class ZDialFuncs {
 public:
  ZDialFuncs(ZKeyFuncContext& ctx, ZKeyActions& actions, ZAppDialFuncs& apps);

  // `direction` 0 (a clockwise dial step) or 1, inverted for a reversed
  // dial; `steps` the detents gathered (only application functions use it).
  void DoMKeyFunc(const settings::ZMKeyState& dial, int direction, int steps);
  // One touch-ring step: dial 0's function for the application in front,
  // while express keys and dials are on and the model has a dial.
  void DoTouchRingFunc(IKeyTablet& tablet, int direction);

  void DoMKeyPresetFunc(int index, int direction);
  // The modifiers stay down through a run of steps and go up 200 ms after the last.
  void DoMKeyModScroll(uint16_t mask, int direction);
  void DoMKeyMediaFunc(int index, int direction);

 private:
  ZKeyFuncContext& m_Ctx;
  ZKeyActions& m_Actions;
  ZAppDialFuncs& m_Apps;
};

}  // namespace penhost::keys
