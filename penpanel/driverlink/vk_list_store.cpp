#include "penpanel/driverlink/vk_list_store.h"

#include "foundation/json_util.h"
#include "penpanel/base/app_dirs.h"
#include "penpanel/base/buffer_file.h"
#include "penpanel/base/data_pack.h"
#include "penpanel/base/json_file.h"

namespace penpanel {
namespace {

namespace fj = foundation::json;

Json::Value& Store() {
  static Json::Value store(Json::objectValue);
  return store;
}

QString VKeyBoardPath() { return GetDataDir() + QStringLiteral("/") + QLatin1String(kVKeyBoardFile); }

}  // namespace

bool LoadVKeyBoardFile() {
  QString path = VKeyBoardPath();
  Json::Value doc;
  if (!ReadJsonFile(path, doc, kJsonUtf8) || !doc.isObject()) {
    OpenDataPack();
    const QByteArray bytes = TheDataPack().ReadFile(QLatin1String(kVKeyBoardFile));
    if (bytes.isEmpty() || !ParseJsonText(bytes, doc, kJsonUtf8) || !doc.isObject()) {
      Store() = Json::Value(Json::objectValue);
      return false;
    }
    SaveBytesToFile(bytes.constData(), bytes.size(), path);
  }
  Store() = Json::Value(Json::objectValue);
  for (const std::string& model : doc.getMemberNames()) {
    if (doc[model].isArray()) Store()[model] = doc[model];
  }
  return true;
}

bool SaveVKeyBoardFile() {
  Json::Value out(Json::objectValue);
  for (const std::string& model : Store().getMemberNames()) out[model] = VKeyBoardListToJson(Store()[model]);
  const std::string text = fj::ToStyled(out);
  return SaveBytesToFile(text.data(), static_cast<int>(text.size()), VKeyBoardPath());
}

void ClearVKeyBoardStore() { Store() = Json::Value(Json::objectValue); }

Json::Value GetVKeyBoardList(const QString& modelCode) {
  const Json::Value& list = fj::Member(Store(), modelCode.toStdString());
  return list.isArray() ? list : Json::Value(Json::arrayValue);
}

void SetVKeyBoardList(const QString& modelCode, const Json::Value& list) {
  Json::Value kept(Json::arrayValue);
  if (list.isArray()) {
    for (const Json::Value& board : list) {
      if (board.isObject()) kept.append(board);
    }
  }
  Store()[modelCode.toStdString()] = kept;
}

Json::Value VKeyBoardListToJson(const Json::Value& list) {
  return list.isArray() && !list.empty() ? list : Json::Value();
}

bool GetVKeyBoardCustomName(const QString& modelCode, int index, QString& name) {
  const Json::Value list = GetVKeyBoardList(modelCode);
  const Json::ArrayIndex at = static_cast<Json::ArrayIndex>(index < 0 ? 0 : index);
  if (at >= list.size()) return false;
  name = QString::fromStdString(fj::GetString(list[at], "CustomName"));
  return true;
}

}  // namespace penpanel
