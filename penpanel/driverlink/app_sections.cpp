/*
 * Finds, lists, adds and removes the per-application elements in a device section's "Apps" array.
 * Two kinds of comparison are used: looking up settings goes by file name alone, while
 * FindAppPathOf and removal compare the whole stored path. Other data, the pen entries and screen
 * data, is keyed by the application's title, which several paths can share. Adding and removing
 * save the store themselves; the two helpers that drop title-keyed data leave that to their
 * caller.
 */
#include "penpanel/driverlink/app_sections.h"

#include "foundation/json_helpers.h"
#include "penpanel/base/path_util.h"
#include "penpanel/model/ekey_store.h"
#include "penpanel/driverlink/key_groups.h"

#include <algorithm>

namespace penpanel {
namespace {

namespace fj = foundation::json;

QString StoredPath(const Json::Value& element) {
  // Trimmed on reading, because AddAppSectionOf stores the path just as it was given.
  return QString::fromStdString(fj::GetString(element, "AppPath")).trimmed();
}

QString FileNameOf(const QString& path) {
  QString p = path.trimmed();
  p.replace(QChar('\\'), QChar('/'));
  // For "C:\Apps\Draw.exe" this gives "Draw.exe". Without a separator lastIndexOf returns -1, so
  // the text is taken from position 0, whole.
  return p.mid(p.lastIndexOf(QChar('/')) + 1);
}

}  // namespace

QString AppTitleOf(const QString& appPath) {
  if (appPath.trimmed().isEmpty()) return QLatin1String(kDefaultAppTitle);
  QString path = appPath.trimmed();
  path.replace(QChar('\\'), QChar('/'));
  return GetFileTitleFromPath(path);
}

bool AppPathMatches(const QString& stored, const QString& path) {
  // A path ending in a separator has no file name and matches nothing.
  const QString name = FileNameOf(path);
  return !stored.trimmed().isEmpty() && !name.isEmpty() &&
         FileNameOf(stored).compare(name, Qt::CaseInsensitive) == 0;
}

// The pointer leads into the live store, so writing through it changes the settings, and it must
// not be kept across a change to the array.
Json::Value* FindAppSectionOf(const QString& modelCode, const QString& appPath) {
  Json::Value* section = DeviceSection(modelCode);
  if (!section || appPath.isEmpty()) return section;
  // Checked through Member first, because the non-const operator[] below would create a missing
  // "Apps" member.
  if (!fj::Member(*section, "Apps").isArray()) return section;
  for (Json::Value& element : (*section)["Apps"]) {
    if (element.isObject() && AppPathMatches(StoredPath(element), appPath)) return &element;
  }
  return section;
}

QStringList ListAppPathsOf(const QString& modelCode) {
  QStringList out;
  const Json::Value* section = DeviceSection(modelCode);
  if (!section) return out;
  const Json::Value& apps = fj::Member(*section, "Apps");
  if (!apps.isArray()) return out;
  for (const Json::Value& element : apps) {
    const QString path = StoredPath(element);
    if (!path.isEmpty()) out << path;
  }
  return out;
}

QString FindAppPathContaining(const QString& modelCode, const QString& path) {
  // Without this test an empty text would be found in the first listed path, since every string
  // contains it.
  if (path.isEmpty()) return {};
  for (const QString& listed : ListAppPathsOf(modelCode)) {
    // Part of a path is enough: "draw" finds "C:\Apps\Draw.exe". The first hit in stored order
    // wins.
    if (listed.contains(path, Qt::CaseInsensitive)) return listed;
  }
  return {};
}

QString FindAppPathOf(const QString& modelCode, const QString& path) {
  const QString wanted = path.trimmed();
  for (const QString& listed : ListAppPathsOf(modelCode)) {
    // The whole path is compared, but only its file name is returned.
    if (listed.compare(wanted, Qt::CaseInsensitive) == 0) return FileNameOf(listed);
  }
  return {};
}

QString AddAppSectionOf(const QString& modelCode, const QString& path) {
  Json::Value* section = DeviceSection(modelCode);
  if (!section || path.trimmed().isEmpty()) return {};
  Json::Value tmpl;
  // Without a default section for the model, the template is made from the key maps of the empty
  // application path, and the three maps are also copied into key group "0".
  if (!GetDefaultDeviceSection(modelCode, tmpl)) {
    tmpl = GetKeyMapsOf(modelCode, QString());
    Json::Value& group = tmpl["KeyGroup"]["0"];
    for (const char* map : {"HKeys", "SKeys", "MKeys"}) group[map] = tmpl[map];
  }
  tmpl["AppPath"] = path.toStdString();
  const Json::Value screens = fj::Member(tmpl, "ScreenData");
  Json::Value& apps = WriteSlot(*section, "Apps");
  if (!apps.isArray()) apps = Json::Value(Json::arrayValue);
  apps.append(tmpl);
  // The template's screen data is also stored in the device section under the application's title,
  // the place RemoveAppScreenDataOf clears.
  WriteSlot(WriteSlot(*section, "ScreenData"), AppTitleOf(path).toStdString()) = screens;
  SaveEKeySetting();
  return FileNameOf(path);
}

QString RemoveAppSectionOf(const QString& modelCode, const QString& path) {
  const QString trimmed = path.trimmed();
  Json::Value* section = DeviceSection(modelCode);
  if (trimmed.isEmpty() || !section || !fj::Member(*section, "Apps").isArray()) return {};
  Json::Value& apps = (*section)["Apps"];
  Json::Value kept(Json::arrayValue);
  QString removed;
  for (const Json::Value& element : apps) {
    const QString stored = StoredPath(element);
    // Only the first element with this path is dropped; once removed is set, the remaining ones
    // are kept.
    if (removed.isEmpty() && !stored.isEmpty() && stored.compare(trimmed, Qt::CaseInsensitive) == 0) {
      removed = stored;
      continue;
    }
    kept.append(element);
  }
  if (removed.isEmpty()) return {};
  apps = kept;
  // Title-keyed data (keyed as the stored path gives it) goes only when no
  // other application of that title keeps using it.
  const QString title = AppTitleOf(removed);
  // Two programs in different folders can share a title and with it their pen and screen data. The
  // comparison is case-sensitive, as the JSON keys are.
  const bool titleStillUsed = std::any_of(kept.begin(), kept.end(), [&](const Json::Value& element) {
    const QString stored = StoredPath(element);
    return !stored.isEmpty() && AppTitleOf(stored) == title;
  });
  if (!titleStillUsed) {
    RemoveAppPenEntriesOf(modelCode, removed);
    RemoveAppScreenDataOf(modelCode, removed);
  }
  SaveEKeySetting();
  return FileNameOf(removed);
}

void RemoveAppPenEntriesOf(const QString& modelCode, const QString& path) {
  // An empty path stands for kDefaultAppTitle here, through AppTitleOf.
  Json::Value* section = DeviceSection(modelCode);
  if (!section || !fj::Member(*section, "DPens").isObject()) return;
  const std::string title = AppTitleOf(path).toStdString();
  // getMemberNames returns a copy of the names, so the entries can be changed during the loop.
  // Each pen keeps its entries for other titles.
  for (const std::string& pen : (*section)["DPens"].getMemberNames()) {
    Json::Value& entry = (*section)["DPens"][pen];
    if (entry.isObject()) entry.removeMember(title);
  }
}

void RemoveAppScreenDataOf(const QString& modelCode, const QString& path) {
  Json::Value* section = DeviceSection(modelCode);
  if (!section || !fj::Member(*section, "ScreenData").isObject()) return;
  (*section)["ScreenData"].removeMember(AppTitleOf(path).toStdString());
}

}  // namespace penpanel
