#pragma once
// The virtual-keyboard layout store: each model's ordered list of on-screen
// keyboards, read from vk.js in the data folder once at start-up and written
// back whole after every change. The application installs one
// ZVKeyBoardStore; the free functions forward to it. GUI thread only; no lock.

#include "penpanel/base/installed_service.h"
#include "penpanel/driverlink/key_func.h"

#include <json/value.h>

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace penpanel {

inline constexpr const char* kVKeyBoardFile = "vk.js";

inline constexpr int32_t kVKeyLayoutRing = 0;
inline constexpr int32_t kVKeyLayoutRect = 1;
inline constexpr int32_t kVKeyLayoutVList = 2;
inline constexpr int32_t kVKeyLayoutHList = 3;

// Key count of a layout type: 4, 24, 10, 8; 0 for any other type.
int VKeyCountOfType(int32_t layoutType);

struct sVKeyBoard {
  // Starts with the type's default keys (the default keypad for a rectangle).
  explicit sVKeyBoard(int32_t layoutType);

  int32_t Size = 0;
  int32_t Transparency = 0;
  std::vector<sKeyFunc> Keys;
  int32_t LayoutType = kVKeyLayoutRect;
  QString CustomName;
  QString GUID;
  // The "Keys" member of a type this build does not know, written back as read.
  Json::Value ForeignKeys;

  int KeyCount() const { return static_cast<int>(Keys.size()); }
  bool GetKey(int index, sKeyFunc& out) const;
  bool SetKey(int index, const sKeyFunc& key);
  Json::Value ToJson() const;
};

// One model's keyboards in list order (the index is a key function's VKeyBoardNum).
struct VKeyBoardList : std::vector<std::unique_ptr<sVKeyBoard>> {
  // The list as an array of keyboard objects (empty array when empty), for
  // callers that read it as JSON.
  operator Json::Value() const;
};

class ZVKeyBoardStore {
 public:
  // Adds the models of the file; false when it is unreadable or not an object.
  bool ParseFile(const QString& path);
  // See LoadVKeyBoardFile.
  bool Load();
  bool Save() const;
  void Clear() { m_Lists.clear(); }
  // The model's list, created empty when missing.
  VKeyBoardList& List(const QString& modelCode) { return m_Lists[modelCode]; }

 private:
  std::map<QString, VKeyBoardList> m_Lists;
};

void InstallVKeyBoardStore(ZVKeyBoardStore* store);
// The installed one; aborts while none is.
ZVKeyBoardStore& TheVKeyBoardStore();
using InstalledVKeyBoardStore = ScopedService<ZVKeyBoardStore, &InstallVKeyBoardStore>;

// The 24 keys of the rectangle keyboard, replacing what `keys` held.
void FillDefaultKeypad(std::vector<sKeyFunc>& keys);
// Null unless the object has "LayoutType" and "Keys" is an array or absent.
std::unique_ptr<sVKeyBoard> ParseVKeyBoard(const Json::Value& obj);
bool ParseVKeyBoardList(VKeyBoardList& list, const Json::Value& value);
// Fills the store from the file; false when it is unreadable or not an object.
bool ParseVKeyBoardFile(const QString& path);
QString GetVKeyBoardTypeName(int32_t layoutType);
QString MakeDefaultVKeyBoardName(const VKeyBoardList& list, int32_t layoutType);

// Reads the user's vk.js; a missing one is copied from data.rs, a damaged one
// is kept aside as vk.js.bak (never overwritten) before the default is used.
bool LoadVKeyBoardFile();
// Writes every model's list (styled JSON; an empty list as null).
bool SaveVKeyBoardFile();
void ClearVKeyBoardStore();

// The model's list, created empty when missing.
VKeyBoardList& GetVKeyBoardList(const QString& modelCode);
sVKeyBoard* FindVKeyBoard(const QString& modelCode, const QString& guid);
// A negative index counts as 0; null when the index is not below the count.
sVKeyBoard* GetVKeyBoardAt(const QString& modelCode, int index);
void GetVKeyBoardIDs(const QString& modelCode, std::vector<QString>& ids);
// Appends a new keyboard with a fresh GUID and a free default name.
QString AddVKeyBoard(const QString& modelCode, int32_t layoutType);
bool DeleteVKeyBoard(const QString& modelCode, const QString& guid);
QString MakeVKeyBoardName(const QString& modelCode, const sVKeyBoard& board);
// Replaces the model's list by the keyboards of `value` (not an array: empty).
void SetVKeyBoardList(const QString& modelCode, const Json::Value& value);
// The list as an array of keyboard objects; null when empty.
Json::Value VKeyBoardListToJson(const VKeyBoardList& list);
// Key functions name a keyboard by its place in the list. After the keyboard
// at `deleted` went, those naming a later one move up with it and those
// naming the deleted one lose their function. Returns how many changed.
int RenumberVKeyBoardFuncs(Json::Value& node, int deleted);
// The same over the model's section of the express-key store, saved (and
// announced to Penhost) when anything changed.
int RenumberStoredVKeyBoardFuncs(const QString& modelCode, int deleted);
// "CustomName" of the keyboard at `index` (a negative index counts as 0).
bool GetVKeyBoardCustomName(const QString& modelCode, int index, QString& name);

}  // namespace penpanel
