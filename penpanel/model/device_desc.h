#pragma once
// Penpanel's reader of the device descriptions in data.rs: TabletCfg.dt (what
// a model can do) and TabletLayout.dt (what it looks like), loaded once and
// looked up by model code, with caches that live for the run. GUI thread.

#include "foundation/tablet_desc_file.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace penpanel {

using foundation::kTabletCfgEntry;
using foundation::kTabletLayoutEntry;
inline constexpr int kMaxLayoutKeys = foundation::kMaxLayoutHKeys;
// "FuncType" of the pen key that gets the eraser by default.
inline constexpr int kFuncTypeEraser = foundation::kPenKeyFuncTypeEraser;

// The records below are the Qt forms of the shared TabletCfg.dt and
// TabletLayout.dt records (foundation/tablet_desc_file.h), made here.

struct sTabletCfg {
  bool EnablePenKey0 = false;
  bool IsTouchHKey = false;
  bool LCD = false;
  bool Dormant = false;
  bool AmbientLighting = false;
  bool bOSD = false;
  bool battery = false;
  bool bluetooth = false;
  bool isMonitor = false;
  bool isTouchMonitor = false;
  bool reserved = false;
  bool bMultimedia = false;
  bool mouseModel = false;
  bool HideEnableHKey = false;
  bool EnablePressKeyView = false;
  bool EnableKeyGroup = false;
  int32_t hkeyNum = 0;
  int32_t skeyNum = 0;
  int32_t PenKeyCount = 0;
  int32_t mkeyNum = 0;
  QString penModel;
  QString ProductName;
  QString ProductName_Abroad;
};

using LayoutRect = platform::Rect;

struct LayoutKey {
  QString id;
  LayoutRect rect;
  LayoutRect rect2;
  QString name;
  uint8_t keyCode0 = 0;
  uint8_t keyCode1 = 0;
  int32_t funcType = 0;
};

struct TabletLayout {
  int32_t width = 0, height = 0;
  LayoutRect workArea;
  QString name;
  QString image;
  std::vector<LayoutKey> hkeys;
  std::vector<LayoutKey> skeys;
  std::vector<LayoutKey> mkeys;

  bool FindKey(const QString& id, LayoutKey& out) const;
};

// Read the two entries of <program folder>/data.rs; a missing or bad one leaves an empty table.
void LoadTabletCfgFile();
void LoadTabletLayoutFile();
// Install a table from its text (what the file loaders do); the caches are emptied.
void LoadTabletCfgText(const QByteArray& bytes);
void LoadTabletLayoutText(const QByteArray& bytes);

bool GetDevCfg(const QString& modelCode, sTabletCfg& out);
int GetDevLangs(const QString& modelCode);
bool GetDialLayout(const QString& modelCode, int index, int& mkeyType, int& funcGroupCount);
// Upper-cases `modelCode` in the caller's variable.
bool GetTabletLayoutRec(QString& modelCode, TabletLayout& out);
bool GetTabletLayoutRecForPen(int penId, TabletLayout& out);
QString GetDevImagePath(const QString& modelCode);
QString GetKeyStateImagePath(const QString& modelCode, int kind, int index);
bool GetEKeyViewCfg(const QString& modelCode, Json::Value& out);
bool FindEKeyViewEntry(const Json::Value& list, int keyType, int number, Json::Value& out);
int GetLayoutPenId(const QString& layoutName);
QString GetPenLayoutName(int penId);
int GetPenKeyIndex(int penId);
int HitTestSoftKey(const QString& modelCode, int x, int y, int xRange, int yRange);

// Cells of a rectangle side by side (columns) or stacked (rows); the first
// (length % count) cells are one pixel larger.
std::vector<LayoutRect> SplitRectColumns(const LayoutRect& r, int count);
std::vector<LayoutRect> SplitRectRows(const LayoutRect& r, int count);

}  // namespace penpanel
