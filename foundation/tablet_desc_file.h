#pragma once
// The device description tables of data.rs: TabletCfg.dt (what a model can
// do) and TabletLayout.dt (what it looks like), their records and one reader
// for every program. Both tables are JSON objects keyed by model code (pen
// layouts carry a "PenID"); look-ups here are exact, callers fold case.

#include <json/value.h>

#include "platform/core/rect.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

inline constexpr const char* kDataPackName = "data.rs";
inline constexpr const char* kTabletCfgEntry = "TabletCfg.dt";
inline constexpr const char* kTabletLayoutEntry = "TabletLayout.dt";
inline constexpr int kMaxLayoutHKeys = 50;       // "key0".."key49"
inline constexpr int kPenKeyFuncTypeEraser = 3;  // the pen button that is the eraser

// One dial of a model ("MKeyConfig"/"MKey<n>").
struct ZMKeyConfigRec {
  int32_t FuncGroupCount = 0;
  int32_t MKeyType = 0;
  bool operator==(const ZMKeyConfigRec&) const = default;
};

// One model's member of TabletCfg.dt; missing or mistyped members read as
// false, 0 or empty.
struct ZTabletCfgRec {
  bool EnablePenKey0 = false;
  bool IsTouchHKey = false;
  bool LCD = false;
  bool Dormant = false;
  bool AmbientLighting = false;
  bool battery = false;
  bool bluetooth = false;
  bool isMonitor = false;
  bool bOSD = false;
  bool isTouchMonitor = false;
  bool bMultimedia = false;
  bool mouseModel = false;
  bool HideEnableHKey = false;
  bool EnablePressKeyView = false;
  bool EnableKeyGroup = false;
  Json::Value Multimedia;  // the model's "Multimedia" object as stored
  int32_t hkeyNum = 0;
  int32_t skeyNum = 0;
  int32_t PenKeyCount = 0;
  int32_t mkeyNum = 0;
  int32_t Langs = 0;
  std::vector<ZMKeyConfigRec> MKeys;  // one per dial (mkeyNum, at most 64), in dial order
  std::string penModel;
  std::string ProductName;
  std::string ProductName_Abroad;
};

// One key of a layout: an express key ("HKeys"), a dial ("MKeys") or a soft-key cell.
struct ZLayoutKeyRec {
  platform::Rect rect;
  platform::Rect rect2;  // carried for callers; the reader leaves it zero
  int32_t index = 0;     // n of "key<n>"; soft-key cells are numbered by their owner
  std::string Name;
  uint8_t KeyCode0 = 0;  // the low eight bits as stored
  uint8_t KeyCode1 = 0;  // dials only
  int32_t FuncType = 0;
};

// One model's member of TabletLayout.dt. The reader fills the express keys and
// dials and the soft-key area; the cells of that area are the caller's.
struct ZTabletLayoutRec {
  int32_t width = 0;
  int32_t height = 0;
  platform::Rect workArea;
  std::vector<ZLayoutKeyRec> hkeys;
  std::vector<ZLayoutKeyRec> skeys;
  std::vector<ZLayoutKeyRec> mkeys;
  bool hasSKeyArea = false;
  platform::Rect skeyArea;  // "SKeyArea"/"Pos"
};

void ReadTabletCfg(const Json::Value& member, ZTabletCfgRec& out);
// "MKeyConfig"/"MKey<index>" of a model's member; false when it is no object.
bool ReadDialConfig(const Json::Value& member, int index, ZMKeyConfigRec& out);
// Reads "key0".."key<dialKeys - 1>" of "MKeys"; keys that are null are absent.
void ReadTabletLayout(const Json::Value& member, int dialKeys, ZTabletLayoutRec& out);
// The first of "key0".."key49" of a pen layout's "HKeys" that is the eraser; -1 when none.
int EraserKeyIndex(const Json::Value& member);

// Cuts `rc` into `n` touching cells along x (horz) or y; the first length mod n
// cells are one unit longer. n is held to 1..256: a cell is at least a unit.
std::vector<platform::Rect> SplitRect(const platform::Rect& rc, int n, bool horz);

// The two tables as loaded. A table that is missing or bad reads as empty.
class ZTabletDescFile {
 public:
  // The entry's text from the data pack; empty when the pack or entry cannot be read.
  static std::string ReadPackEntry(const std::filesystem::path& pack, const char* entry);

  // False (and an empty table) when the text is no JSON object.
  bool LoadCfgText(std::string_view text) { return Load(text, m_Cfg); }
  bool LoadLayoutText(std::string_view text) { return Load(text, m_Layout); }

  const Json::Value& Cfg() const { return m_Cfg; }
  const Json::Value& Layout() const { return m_Layout; }
  // A model's member; nullptr when the table has none of that name.
  const Json::Value* CfgMember(const std::string& code) const { return Find(m_Cfg, code); }
  const Json::Value* LayoutMember(const std::string& code) const { return Find(m_Layout, code); }
  // The layouts whose numeric "PenID" is `penId`, in name order.
  std::vector<std::string> PenLayoutNames(int penId) const;

 private:
  static bool Load(std::string_view text, Json::Value& table);
  static const Json::Value* Find(const Json::Value& table, const std::string& code);

  Json::Value m_Cfg{Json::objectValue};
  Json::Value m_Layout{Json::objectValue};
};

}  // namespace foundation
