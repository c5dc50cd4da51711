#pragma once
// ZAppDialFuncs: the dial functions named after a painting or editing
// application (Photoshop, Lightroom, Premiere, Clip Studio Paint, TVPaint),
// with the brush flow and opacity values the Photoshop functions type. Those
// values are shared by every tablet and start at 50 with the driver.

#include <mutex>
#include <string>
#include <string_view>

namespace penhost::keys {

class ZKeyActions;

inline constexpr int kBrushValueStart = 50;
inline constexpr int kBrushValueMin = 1;
inline constexpr int kBrushValueMax = 100;

class ZAppDialFuncs {
 public:
  explicit ZAppDialFuncs(ZKeyActions& actions);

  // `application` is the dial's application class name; `function` one of
  // its function names. Unknown applications and names do nothing.
  void DoAppDialFunc(std::string_view application, std::string_view function, int direction, int steps);

  void DoPhotoshopDial(std::string_view function, int direction, int steps);
  void DoLightroomDial(std::string_view function, int direction);
  void DoPremiereDial(std::string_view function, int direction);
  void DoClipStudioDial(std::string_view function, int direction);
  void DoTVPaintDial(std::string_view function, int direction);

  int BrushFlow() const;
  int BrushOpacity() const;

 private:
  // Moves `value` by `steps` towards the direction and returns the new value.
  int StepValue(int& value, int direction, int steps);
  void TypeValue(int value, uint16_t mask);
  void ClickNamed(const char* name, uint16_t mask = 0);
  void Wheel(int direction);

  ZKeyActions& m_Actions;
  mutable std::mutex m_Lock;  // guards the two values
  int m_nFlow = kBrushValueStart;
  int m_nOpacity = kBrushValueStart;
};

}  // namespace penhost::keys
