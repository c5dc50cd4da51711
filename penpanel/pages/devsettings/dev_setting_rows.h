#pragma once
// The device settings pop-up's switches and sliders, each declared once: the
// control's object name, its texts, the box the model's capabilities show or
// hide, and where its value is read and stored. The pop-up builds its rows,
// shows the stored values and stores the user's changes by walking these.

#include "penpanel/driverlink/key_groups.h"
#include "penpanel/driverlink/pen_cfg.h"
#include "penpanel/pages/devsettings/dev_settings_logic.h"

#include <QString>

#include <span>

namespace penpanel {

// The two records the rows read, loaded once per refresh.
struct DevRecords {
  PenCfg pen;
  TabFuncCfg tab;
};

struct DevSwitchRow {
  const char* name;
  const char* title;
  const char* desc;     // empty for none
  const char* boxName;  // the row's own box; null when it shows with its section
  bool DevSettingRows::*shown;  // which capability shows the box; null with no box
  bool (*get)(const DevRecords& records);
  void (*set)(bool on);
};

struct DevSliderRow {
  const char* name;
  const char* caption;    // null when the row has its own texts
  const char* labelName;  // the label that shows the value
  const char* labelText;  // the label's text before the first value
  const char* boxName;
  bool DevSettingRows::*shown;
  int minimum;
  int maximum;
  int (*get)(const DevRecords& records);
  void (*set)(int value);
  QString (*text)(int value);  // the value as the label shows it
};

// Pen section.
extern const DevSwitchRow kDipAngleRow;
extern const DevSwitchRow kPressureRow;
extern const DevSwitchRow kPenPressureRow;
// Preference section.
extern const DevSwitchRow kPressKeyViewRow;
extern const DevSwitchRow kGameModeRow;
extern const DevSwitchRow kMouseModeRow;
extern const DevSliderRow kLcdRow;
extern const DevSliderRow kDormantRow;
extern const DevSliderRow kMouseSpeedRow;  // in the mouse mode row's box, enabled with mouse mode

std::span<const DevSwitchRow* const> DevSwitchRows();
std::span<const DevSliderRow* const> DevSliderRows();

}  // namespace penpanel
