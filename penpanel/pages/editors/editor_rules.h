#pragma once
// The editors' rules that need no widget: which function group a key record
// opens on, which groups a key is offered, where an editor opens, how a long
// key name is cut, and the dial editor's titles and class options.

#include <QPoint>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace penpanel {

// ---- key function editor ----

// Group headers by object name, with the function code each stands for.
struct KeyFuncGroup {
  const char* header;
  uint32_t func;
};
// In the order the headers are tried when a record is opened.
const std::vector<KeyFuncGroup>& KeyGroupsOpenOrder();
// In the order the selected header is looked for when the controls are saved.
const std::vector<KeyFuncGroup>& KeyGroupsSaveOrder();
inline constexpr const char* kNoFunctionHeader = "ZKeySettingPage_COptionUI_NoFunctionPage";
// The header a record with this function code opens on.
QString KeyGroupHeaderFor(uint32_t ekFunc);

// The groups and tool choices a key is offered; the other groups always show.
struct KeyGroupsShown {
  bool mouse = true;
  bool tool = true;
  bool switchScreen = true;
  bool switchBrush = true;
  bool eraser = false;
  bool precise = true;
  bool scroll = true;
  bool vkeyboard = true;
  bool fixedPress = true;
  bool operator==(const KeyGroupsShown&) const = default;
};
KeyGroupsShown KeyGroupsFor(int keySource, const QString& modelCode, int placeKind);
bool IsKeypadModel(const QString& modelCode);

// Where the editor opens (its parent's coordinates): `remembered` holds -9999
// coordinates until a drag stored one; `current` is kept for unknown kinds.
QPoint EditorOpenPos(int placeKind, QPoint remembered, QPoint current, int mainW, int mainH, int w, int h);
inline constexpr int kNotRemembered = -9999;
// A dragged position: at least 0, and at least half the editor inside the
// parent to the right and below.
QPoint ClampDragPos(int x, int y, int parentW, int parentH, int w, int h);

// The name-field rule: names wider than `maxWidth` are cut to their longest
// prefix of at least `minChars` characters that fits.
struct NameCut {
  QString text;
  QString tooltip;
  bool cut = false;
};
inline constexpr int kNameMaxWidth = 180;
inline constexpr int kNameMinChars = 10;
NameCut CutNameToWidth(const QString& text, const QString& hint, const std::function<int(const QString&)>& width);

inline constexpr int kMaxKeyText = 500;

// ---- dial function editor ----

QString DialTitleSource(uint32_t mkeyType);
// Clockwise (KeyR) and anticlockwise (KeyL) labels.
QStringList DialDirectionSources(uint32_t mkeyType);

// The five application presets: class option, panel and option-group stem.
struct DialAppPreset {
  const char* appName;
  const char* option;
  const char* panel;
  const char* group;
};
const std::vector<DialAppPreset>& DialAppPresets();

// The class options in panel order, with their class numbers (5: application).
struct DialClassPanel {
  const char* option;
  const char* panel;
  const char* text;
  int funcClass;
  const char* appName;  // class 5 only
};
const std::vector<DialClassPanel>& DialClassPanels();
// The class option a group opens on.
QString DialClassOptionFor(int funcClass, const QString& appName);

inline constexpr int kDialSwitchableGroups = 4;

}  // namespace penpanel
