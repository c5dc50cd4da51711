#pragma once
// The application settings page's stored choices, each declared once: the
// control's object name, its caption, and where its value is read and
// stored. The page builds its controls, shows the stored values and stores
// the user's changes by walking these tables.

#include <span>

namespace penpanel {

// A check box: on or off.
struct OptionRow {
  const char* name;
  const char* text;  // translated when shown
  bool (*get)();
  void (*set)(bool on);
};

extern const OptionRow kAutoUpdateRow;
// Shows "EnableFeedback", which governs the usage upload, and keeps
// "ShareAndCheckData" in step with it.
extern const OptionRow kShareDataRow;
extern const OptionRow kStartUpRow;
// The pointer injection switch, shown only after the key sequence.
extern const OptionRow kInjectRow;
std::span<const OptionRow* const> OptionRows();

// One picture of the theme choice; exactly one of them is selected.
struct SkinRow {
  const char* name;
  const char* picture;
  const char* text;
  int skin;  // the stored "Skin" value it chooses
};
std::span<const SkinRow> SkinRows();
// Whether `row` is the stored skin's choice: 0 is light, any other value dark.
bool IsStoredSkin(const SkinRow& row);

}  // namespace penpanel
