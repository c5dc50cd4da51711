#include "penpanel/driverlink/vk_list_store.h"

#include "foundation/json_helpers.h"
#include "penpanel/base/app_dirs.h"
#include "penpanel/base/buffer_file.h"
#include "penpanel/base/data_pack.h"
#include "penpanel/base/json_file.h"
#include "penpanel/base/language.h"
#include "penpanel/base/app_log.h"
#include "penpanel/base/path_util.h"
#include "penpanel/base/small_helpers.h"
#include "penpanel/model/ekey_store.h"
#include "penpanel/driverlink/key_groups.h"
#include "penpanel/driverlink/key_name_table.h"

#include <QFile>
#include <QSet>

#include <map>

namespace penpanel {
namespace {

namespace fj = foundation::json;

constexpr const char* kDamagedSuffix = ".bak";
constexpr int kDefaultNameNumbers = 49;

ServiceSlot<ZVKeyBoardStore> g_VKeyBoards("the keyboard lists (ZVKeyBoardStore)");

QString VKeyBoardPath() { return GetDataDir() + QStringLiteral("/") + QLatin1String(kVKeyBoardFile); }

void Log(const QString& text) { TheLogFile().WriteLog(text); }

struct DefaultKey {
  const char* name;
  uint16_t mask;
};

// Six rows of four.
constexpr DefaultKey kDefaultKeypad[] = {
    {"Esc", 0},     {"Numpad/", 0},     {"Numpad*", 0}, {"Delete", 0},   {"Tab", 0},     {"[", kModShift},
    {"]", kModShift}, {"Backspace", 0}, {"Caps", 0},    {"7", 0},        {"8", 0},       {"9", 0},
    {"Numpad-", 0}, {"4", 0},           {"5", 0},       {"6", 0},        {"Numpad+", 0}, {"1", 0},
    {"2", 0},       {"3", 0},           {"`", 0},       {"0", 0},        {"Numpad.", 0}, {"Enter", 0},
};

// Moves a file that does not parse aside, so the default copy never replaces it unseen.
bool KeepAside(const QString& path) {
  const QString aside = MakeUniqueFilePath(path + QLatin1String(kDamagedSuffix));
  if (QFile::rename(path, aside)) {
    Log(QStringLiteral("vk.js does not parse; kept as ") + aside);
    return true;
  }
  Log(QStringLiteral("vk.js does not parse and cannot be moved aside: ") + path);
  return false;
}

// A keyboard without a GUID, or with one its list already has, could never be
// selected, edited or deleted alone: it gets a fresh one.
void GiveUniqueIds(VKeyBoardList& list) {
  QSet<QString> seen;
  for (auto& board : list) {
    if (board->GUID.isEmpty() || seen.contains(board->GUID)) board->GUID = CreateUuidString();
    seen.insert(board->GUID);
  }
}

}  // namespace

void InstallVKeyBoardStore(ZVKeyBoardStore* store) { g_VKeyBoards.Install(store); }

ZVKeyBoardStore& TheVKeyBoardStore() { return g_VKeyBoards.Get(); }

int VKeyCountOfType(int32_t layoutType) {
  switch (layoutType) {
    case kVKeyLayoutRing: return 4;
    case kVKeyLayoutRect: return 24;
    case kVKeyLayoutVList: return 10;
    case kVKeyLayoutHList: return 8;
    default: return 0;
  }
}

void FillDefaultKeypad(std::vector<sKeyFunc>& keys) {
  keys.clear();
  for (const DefaultKey& d : kDefaultKeypad) {
    sKeyFunc key;
    key.EKFunc = kFuncCombo;
    key.ShowFunc = kShowFuncFresh;
    key.CombKeyMask = d.mask;
    key.Keys.push_back(KeyNameToCode(QString::fromLatin1(d.name)).code);
    keys.push_back(key);
  }
}

sVKeyBoard::sVKeyBoard(int32_t layoutType) : LayoutType(layoutType) {
  if (layoutType == kVKeyLayoutRect)
    FillDefaultKeypad(Keys);
  else
    Keys.resize(static_cast<size_t>(VKeyCountOfType(layoutType)));
}

bool sVKeyBoard::GetKey(int index, sKeyFunc& out) const {
  if (index < 0 || index >= KeyCount()) return false;
  out = Keys[static_cast<size_t>(index)];
  return true;
}

bool sVKeyBoard::SetKey(int index, const sKeyFunc& key) {
  if (index < 0 || index >= KeyCount()) return false;
  Keys[static_cast<size_t>(index)] = key;
  return true;
}

Json::Value sVKeyBoard::ToJson() const {
  Json::Value v(Json::objectValue);
  v["LayoutType"] = LayoutType;
  v["Size"] = Size;
  v["Transparency"] = Transparency;
  v["CustomName"] = CustomName.toStdString();
  v["GUID"] = GUID.toStdString();
  if (!Keys.empty()) {
    Json::Value keys(Json::arrayValue);
    for (const sKeyFunc& key : Keys) keys.append(key.ToJson());
    v["Keys"] = keys;
  } else if (ForeignKeys.isArray()) {
    v["Keys"] = ForeignKeys;
  }
  return v;
}

std::unique_ptr<sVKeyBoard> ParseVKeyBoard(const Json::Value& obj) {
  const Json::Value& type = fj::Member(obj, "LayoutType");
  const Json::Value& keys = fj::Member(obj, "Keys");
  // A keyboard written without keys keeps its type's default keys; keys of the wrong kind drop it.
  if (type.isNull() || !(keys.isArray() || keys.isNull())) return nullptr;
  auto board = std::make_unique<sVKeyBoard>(fj::AsInt(type));
  board->CustomName = QString::fromStdString(fj::GetString(obj, "CustomName"));
  board->Size = fj::GetInt(obj, "Size");
  board->Transparency = fj::GetInt(obj, "Transparency");
  board->GUID = QString::fromStdString(fj::GetString(obj, "GUID"));
  const Json::ArrayIndex count = static_cast<Json::ArrayIndex>(board->KeyCount());
  for (Json::ArrayIndex i = 0; i < keys.size() && i < count; ++i) board->Keys[i].FromJson(keys[i]);
  if (count == 0 && keys.isArray()) board->ForeignKeys = keys;
  return board;
}

bool ParseVKeyBoardList(VKeyBoardList& list, const Json::Value& value) {
  list.clear();
  if (!value.isArray()) return false;
  for (const Json::Value& element : value) {
    if (auto board = ParseVKeyBoard(element)) list.push_back(std::move(board));
  }
  GiveUniqueIds(list);
  return true;
}

bool ZVKeyBoardStore::ParseFile(const QString& path) {
  QString p = path;
  Json::Value doc;
  if (!ReadJsonFile(p, doc, kJsonUtf8) || !doc.isObject()) return false;
  for (const std::string& model : doc.getMemberNames()) {
    VKeyBoardList list;
    if (!ParseVKeyBoardList(list, doc[model])) continue;
    m_Lists[QString::fromStdString(model)] = std::move(list);
  }
  return true;
}

bool ZVKeyBoardStore::Load() {
  const QString path = VKeyBoardPath();
  if (ParseFile(path)) return true;
  if (QFile::exists(path) && !KeepAside(path)) return false;
  OpenDataPack();
  const QByteArray bytes = TheDataPack().ReadFile(QLatin1String(kVKeyBoardFile));
  if (bytes.isEmpty() || !CreateDirRecursive(GetDataDir())) return false;
  if (!SaveBytesToFile(bytes.constData(), bytes.size(), path)) return false;
  return ParseFile(path);
}

bool ZVKeyBoardStore::Save() const {
  Json::Value out(Json::objectValue);
  for (const auto& [model, list] : m_Lists) out[model.toStdString()] = VKeyBoardListToJson(list);
  const std::string text = fj::ToStyled(out);
  return SaveBytesToFile(text.data(), static_cast<int>(text.size()), VKeyBoardPath());
}

bool ParseVKeyBoardFile(const QString& path) { return TheVKeyBoardStore().ParseFile(path); }

QString GetVKeyBoardTypeName(int32_t layoutType) {
  switch (layoutType) {
    case kVKeyLayoutRing: return Translate(QStringLiteral("径向键盘"));
    case kVKeyLayoutRect: return Translate(QStringLiteral("矩形键盘"));
    case kVKeyLayoutVList: return Translate(QStringLiteral("纵向列表"));
    case kVKeyLayoutHList: return Translate(QStringLiteral("横向列表"));
    default: return Translate(QStringLiteral("错误的键盘类型"));
  }
}

QString MakeDefaultVKeyBoardName(const VKeyBoardList& list, int32_t layoutType) {
  const QString base = GetVKeyBoardTypeName(layoutType);
  QSet<QString> taken;
  for (const auto& board : list) taken.insert(board->CustomName);
  if (!taken.contains(base)) return base;
  for (int n = 1; n <= kDefaultNameNumbers; ++n) {
    const QString candidate = base + QString::number(n);
    if (!taken.contains(candidate)) return candidate;
  }
  return base + QString::number(kDefaultNameNumbers);
}

bool LoadVKeyBoardFile() { return TheVKeyBoardStore().Load(); }

bool SaveVKeyBoardFile() { return TheVKeyBoardStore().Save(); }

void ClearVKeyBoardStore() { TheVKeyBoardStore().Clear(); }

VKeyBoardList& GetVKeyBoardList(const QString& modelCode) { return TheVKeyBoardStore().List(modelCode); }

sVKeyBoard* FindVKeyBoard(const QString& modelCode, const QString& guid) {
  for (const auto& board : GetVKeyBoardList(modelCode)) {
    if (board->GUID == guid) return board.get();
  }
  return nullptr;
}

sVKeyBoard* GetVKeyBoardAt(const QString& modelCode, int index) {
  VKeyBoardList& list = GetVKeyBoardList(modelCode);
  const size_t at = static_cast<size_t>(index < 0 ? 0 : index);
  return at < list.size() ? list[at].get() : nullptr;
}

void GetVKeyBoardIDs(const QString& modelCode, std::vector<QString>& ids) {
  for (const auto& board : GetVKeyBoardList(modelCode)) ids.push_back(board->GUID);
}

QString AddVKeyBoard(const QString& modelCode, int32_t layoutType) {
  VKeyBoardList& list = GetVKeyBoardList(modelCode);
  auto board = std::make_unique<sVKeyBoard>(layoutType);
  board->GUID = CreateUuidString();
  board->CustomName = MakeDefaultVKeyBoardName(list, layoutType);
  const QString guid = board->GUID;
  list.push_back(std::move(board));
  return guid;
}

bool DeleteVKeyBoard(const QString& modelCode, const QString& guid) {
  VKeyBoardList& list = GetVKeyBoardList(modelCode);
  for (auto it = list.begin(); it != list.end(); ++it) {
    if ((*it)->GUID == guid) {
      list.erase(it);
      return true;
    }
  }
  return false;
}

QString MakeVKeyBoardName(const QString& modelCode, const sVKeyBoard& board) {
  return MakeDefaultVKeyBoardName(GetVKeyBoardList(modelCode), board.LayoutType);
}

void SetVKeyBoardList(const QString& modelCode, const Json::Value& value) {
  VKeyBoardList& list = GetVKeyBoardList(modelCode);
  ParseVKeyBoardList(list, value);
}

VKeyBoardList::operator Json::Value() const {
  Json::Value out(Json::arrayValue);
  for (const auto& board : *this) out.append(board->ToJson());
  return out;
}

Json::Value VKeyBoardListToJson(const VKeyBoardList& list) {
  if (list.empty()) return Json::Value();
  Json::Value out(Json::arrayValue);
  for (const auto& board : list) out.append(board->ToJson());
  return out;
}

int RenumberVKeyBoardFuncs(Json::Value& node, int deleted) {
  int changed = 0;
  if (node.isObject()) {
    const Json::Value& func = fj::Member(node, "EKFunc");
    if (fj::IsIntegral(func) && (fj::AsInt64(func) & kFuncVKeyBoard)) {
      const int num = fj::GetInt(node, "VKeyBoardNum");
      if (num == deleted || (num < 0 && deleted == 0)) {
        sKeyFunc none;
        node = none.ToJson();
        return 1;
      }
      if (num > deleted) {
        node["VKeyBoardNum"] = num - 1;
        return 1;
      }
      return 0;
    }
    for (const std::string& name : node.getMemberNames()) changed += RenumberVKeyBoardFuncs(node[name], deleted);
  } else if (node.isArray()) {
    for (Json::Value& element : node) changed += RenumberVKeyBoardFuncs(element, deleted);
  }
  return changed;
}

int RenumberStoredVKeyBoardFuncs(const QString& modelCode, int deleted) {
  Json::Value* section = DeviceSection(modelCode);
  if (!section || deleted < 0) return 0;
  const int changed = RenumberVKeyBoardFuncs(*section, deleted);
  if (changed > 0 && SaveEKeySetting()) PostUIConfigChanged(false);
  return changed;
}

bool GetVKeyBoardCustomName(const QString& modelCode, int index, QString& name) {
  const sVKeyBoard* board = GetVKeyBoardAt(modelCode, index);
  if (!board) return false;
  name = board->CustomName;
  return true;
}

}  // namespace penpanel
