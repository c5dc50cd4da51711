/*
 * Keeps the express-key settings as one JSON document in memory and moves it to and from a file
 * that Penhost also writes. Loading falls back from the file to the last good copy and then to the
 * packed default. Saving takes the file lock, merges values changed on disk since the store last
 * read or wrote the file, replaces the file and queues its copy. The bytes last seen are kept
 * beside the document, as they show which side changed a value. Edits through the section
 * functions stay in memory until a save.
 */
#include "penpanel/model/ekey_store.h"

#include "foundation/json_helpers.h"
#include "foundation/key_func_rec.h"
#include "penpanel/base/app_dirs.h"
#include "penpanel/base/buffer_file.h"
#include "penpanel/base/data_pack.h"
#include "penpanel/base/json_file.h"
#include "penpanel/base/app_log.h"
#include "penpanel/base/path_util.h"
#include "penpanel/base/lock_obj.h"
#include "penpanel/model/panel_model.h"
#include "platform/core/file_io.h"

#include <QDateTime>
#include <QFile>
#include <QThread>

#include <json/writer.h>


namespace penpanel {
namespace {

namespace fj = foundation::json;

void Log(const QString& text) { TheLogFile().WriteLog(text); }

EKeyStoreState& State() { return TheModel().ekeys; }

bool ReadBytes(const QString& path, std::string& out) {
  QByteArray bytes;
  if (!ReadFileBytes(path, bytes)) return false;
  out = bytes.toStdString();
  return true;
}

// The file's text: an optional byte-order mark skipped, up to the first zero byte.
bool ParseDocument(std::string_view bytes, Json::Value& out) {
  // A text parser would stop at the mark or at trailing zero bytes, so both are cut off first.
  // `out` is replaced only when the rest parses to an object.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  bytes = bytes.substr(0, bytes.find('\0'));
  Json::Value fresh;
  if (!fj::Parse(bytes, fresh) || !fresh.isObject()) return false;
  out = std::move(fresh);
  return true;
}

bool ReadDocument(const QString& path, Json::Value& out) {
  std::string bytes;
  return ReadBytes(path, bytes) && ParseDocument(bytes, out);
}

QString BackupPath(const QString& path) { return path + QLatin1String(kEKeyBackupSuffix); }

// Moves a damaged file aside under a dated name, so it is never lost.
void KeepAside(const QString& path) {
  if (!QFile::exists(path)) return;
  const QString aside = MakeUniqueFilePath(
      path + QLatin1String(kEKeyDamagedSuffix) + QDateTime::currentDateTime().toString("yyyyMMdd-hhmmss"));
  if (QFile::rename(path, aside))
    Log(QStringLiteral("EKeySetting.dt does not parse; kept as ") + aside);
  else
    Log(QStringLiteral("EKeySetting.dt does not parse and cannot be moved aside: ") + path);
}

// Puts the last good save, else the default copy, at `path`; false when neither exists.
bool RestoreFile(const QString& path) {
  Json::Value probe;
  QFile backup(BackupPath(path));
  // The copy is parsed before it is used, so a damaged one is passed over for the packed default
  // and does not overwrite the file.
  if (ReadDocument(BackupPath(path), probe) && backup.open(QIODevice::ReadOnly)) {
    const QByteArray bytes = backup.readAll();
    Log(QStringLiteral("EKeySetting.dt restored from the last good save"));
    return WriteUnderEKeyLock(bytes.toStdString(), path);
  }
  OpenDataPack();
  const QByteArray bytes = TheDataPack().ReadFile(QLatin1String(kEKeySettingFile));
  if (bytes.isEmpty() || !CreateDirRecursive(GetDataDir())) return false;
  return WriteUnderEKeyLock(bytes.toStdString(), path);
}

// Penhost's own members, by the path of the object that holds them.
void MergeMember(Json::Value& doc, const Json::Value& seen, const Json::Value& disk, const char* key) {
  // A three-way choice for one member. If the store last saw 1 and the disk now has 2, a document
  // still at 1 takes 2, but a document the user moved to 3 keeps 3. A member missing on disk
  // changes nothing.
  const Json::Value& d = fj::Member(disk, key);
  const Json::Value& s = fj::Member(seen, key);
  if (d.isNull() || d == s || !doc.isObject()) return;
  if (fj::Member(doc, key) == s) doc[key] = d;
}

// Walks the key groups and dials found on disk and carries over CurGroupIndex alone. It serves a
// model and an application entry alike, as both hold a KeyGroup.
void MergeDials(Json::Value& doc, const Json::Value& seen, const Json::Value& disk) {
  const Json::Value& groups = fj::Member(disk, "KeyGroup");
  if (!groups.isObject()) return;
  for (const std::string& g : groups.getMemberNames()) {
    const Json::Value& dials = fj::Member(groups[g], "MKeys");
    if (!dials.isObject()) continue;
    for (const std::string& m : dials.getMemberNames()) {
      Json::Value* mine = nullptr;
      const Json::Value& docGroups = fj::Member(doc, "KeyGroup");
      const Json::Value& docDials = fj::Member(fj::Member(docGroups, g), "MKeys");
      // Checked through read-only look-ups first, because the [] chain below would create missing
      // groups and dials and so bring back what the document had deleted.
      if (!fj::Member(docDials, m).isObject()) continue;
      mine = &doc["KeyGroup"][g]["MKeys"][m];
      MergeMember(*mine, fj::Member(fj::Member(fj::Member(fj::Member(seen, "KeyGroup"), g), "MKeys"), m),
                  dials[m], "CurGroupIndex");
    }
  }
}

// Keeps what Penhost wrote since this store last saw the file, where the document left it alone.
void MergePenhostWriteBacks(Json::Value& doc, const Json::Value& seen, const Json::Value& disk) {
  if (!doc.isObject() || !disk.isObject()) return;
  for (const std::string& model : disk.getMemberNames()) {
    // A model that the document no longer has is skipped, so a deleted section does not return
    // from the disk.
    if (!fj::Member(doc, model).isObject() || !disk[model].isObject()) continue;
    Json::Value& mine = doc[model];
    const Json::Value& was = fj::Member(seen, model);
    MergeMember(mine, was, disk[model], "ScreenNum");
    MergeDials(mine, was, disk[model]);
    const Json::Value& apps = fj::Member(disk[model], "Apps");
    const Json::Value& myApps = fj::Member(mine, "Apps");
    if (!apps.isArray() || !myApps.isArray()) continue;
    // Applications are paired by position, up to the end of the shorter list.
    for (Json::ArrayIndex i = 0; i < apps.size() && i < myApps.size(); ++i) {
      if (mine["Apps"][i].isObject())
        MergeDials(mine["Apps"][i], fj::Element(fj::Member(was, "Apps"), i), apps[i]);
    }
  }
}

}  // namespace

// Writes `text` under the file lock, replacing the file whole.
bool WriteUnderEKeyLock(const std::string& text, const QString& path) {
  GetEKeySettingLock();
  ZLockGuard guard(&State().lock);
  return SaveBytesToFile(text.data(), static_cast<int>(text.size()), path);
}

// Gives a reference to the member, creating it when absent. If `obj` is not an object it is first
// replaced by an empty one, and its old value is lost.
Json::Value& WriteSlot(Json::Value& obj, const std::string& key) {
  if (!obj.isObject()) obj = Json::Value(Json::objectValue);
  return obj[key];
}

std::string EKeySettingText(const Json::Value& doc) { return foundation::EKeySettingText(doc); }

QString EKeySettingDataPath() { return GetDataDir() + QStringLiteral("/") + QLatin1String(kEKeySettingFile); }

void GetEKeySettingLock() {
  // The named lock is opened once and stays open, so calling this before each guard costs nothing
  // more.
  if (State().lockOpen) return;
  QString name = QLatin1String(kEKeySettingLockName);
  State().lock.Open(name, false);
  State().lockOpen = true;
}

// The document and the bytes it came from change together, since a save compares the disk with
// those bytes. On failure both keep their old values.
bool ParseEKeySettingFile(const QString& path) {
  std::string bytes;
  Json::Value fresh;
  if (!ReadBytes(path, bytes) || !ParseDocument(bytes, fresh)) return false;
  State().doc = std::move(fresh);
  State().seenBytes = std::move(bytes);
  return true;
}

bool LoadEKeySetting() {
  // What the last save left is read whole, its copy included.
  State().backups.Flush();
  const QString path = EKeySettingDataPath();
  if (!ParseEKeySettingFile(path)) {
    const bool present = QFile::exists(path);
    if (present) {
      // The file may have been caught in the middle of another program's write, so it gets a
      // second read before it counts as damaged. A missing file skips the wait.
      QThread::msleep(kEKeyReloadRetryMs);
      if (ParseEKeySettingFile(path)) {
        State().path = path;
        return true;
      }
      KeepAside(path);
    }
    if (!RestoreFile(path)) Log(QStringLiteral("EKeySetting.dt: no good save and no default copy"));
  }
  State().path = path;
  // Reads whatever the restore put in place. If that fails too, the result is false and the
  // document in memory stays as it was.
  return ParseEKeySettingFile(path);
}

bool SaveEKeySetting() {
  EKeyStoreState& s = State();
  const QString path = EKeySettingDataPath();
  s.path = path;
  GetEKeySettingLock();
  // Held from the read to the replacement, so another holder of the lock cannot write in between
  // and have its change lost.
  ZLockGuard guard(&s.lock);
  // Only a file someone else wrote since is read and merged.
  std::string bytes;
  Json::Value disk;
  if (ReadBytes(path, bytes) && bytes != s.seenBytes && ParseDocument(bytes, disk)) {
    Json::Value seen;
    // With nothing seen yet this parse fails and `seen` stays null. The merge then takes a disk
    // value only where the document has no such member.
    ParseDocument(s.seenBytes, seen);
    MergePenhostWriteBacks(s.doc, seen, disk);
  }
  // Built after the merge, so the values taken from the disk are part of what is written.
  std::string text = EKeySettingText(s.doc);
  // In place whole, so Penhost may read it now; the copy and the flush to the disk follow.
  CreateDirRecursive(GetParentDirPath(path));
  if (auto r = platform::ReplaceFileAtomically(NormalizePath(path).toStdString(), text, platform::Durability::Unsynced); !r) {
    Log(QStringLiteral("EKeySetting.dt could not be written: ") + path + QStringLiteral(" (") +
        QString::fromStdString(r.error().Text()) + QChar(')'));
    return false;
  }
  s.backups.Queue(NormalizePath(path).toStdString(), text);
  // Updated only after the replacement succeeded. The next save then finds the same bytes on disk
  // and skips the merge unless someone else wrote. The move comes last because the queue needs the
  // text too.
  s.seenBytes = std::move(text);
  return true;
}

bool ExportEKeySetting(const QString& path) { return WriteUnderEKeyLock(EKeySettingText(State().doc), path); }

bool SetDeviceSection(const QString& modelCode, const Json::Value& section) {
  WriteSlot(State().doc, modelCode.toStdString()) = section;
  return true;
}

bool SetDeviceSectionAndSave(const QString& modelCode, const Json::Value& section) {
  SetDeviceSection(modelCode, section);
  return SaveEKeySetting();
}

// Reads the default from the data pack on each call and leaves the document in memory alone. `out`
// is set only when the model has an object there.
bool GetDefaultDeviceSection(const QString& modelCode, Json::Value& out) {
  OpenDataPack();
  const QByteArray bytes = TheDataPack().ReadFile(QLatin1String(kEKeySettingFile));
  Json::Value doc;
  if (bytes.isEmpty() || !ParseJsonText(bytes, doc, kJsonUtf8)) return false;
  const Json::Value& section = fj::Member(doc, modelCode.toStdString());
  if (!section.isObject()) return false;
  out = section;
  return true;
}

Json::Value& EKeyDocument() {
  if (!State().doc.isObject()) State().doc = Json::Value(Json::objectValue);
  return State().doc;
}

// The pointer leads into the live document, so it must not be kept across a load, a reset or the
// replacement of the section. Membership is tested first because [] on a missing key would add a
// null member.
Json::Value* DeviceSection(const QString& modelCode) {
  if (modelCode.isEmpty() || !State().doc.isObject()) return nullptr;
  const std::string key = modelCode.toStdString();
  if (!State().doc.isMember(key) || !State().doc[key].isObject()) return nullptr;
  return &State().doc[key];
}

QString GetEKeySettingPath() { return State().path; }

void ResetEKeyStore() {
  // A queued copy is finished before the state is cleared. The lock stays open for the next use.
  State().backups.Flush();
  State().doc = Json::Value();
  State().seenBytes.clear();
  State().path.clear();
}

}  // namespace penpanel
