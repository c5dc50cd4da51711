#pragma once
// The express-key configuration store (the model's document): EKeySetting.dt of the data folder held
// as one JSON document, loaded with a fallback to the last good save and then
// to the default copy of data.rs, and written whole under the cross-process
// lock "LOCK_EKCONFG" that Penhost's write-back takes too. GUI thread only.
//
// Penhost writes two members back itself ("CurGroupIndex" of a dial and
// "ScreenNum"); a save re-reads the file under the lock and keeps those of
// its changes that this document has not changed since it last saw the file.

#include <json/value.h>

#include <QString>
#include <QStringList>

#include <string>

namespace penpanel {

inline constexpr const char* kEKeySettingFile = "EKeySetting.dt";
inline constexpr const char* kEKeySettingLockName = "LOCK_EKCONFG";
// A damaged file is read once more after this pause (a writer may be mid-way).
inline constexpr int kEKeyReloadRetryMs = 200;
// The copy of the last good save beside the file, and the prefix of a kept damaged file.
inline constexpr const char* kEKeyBackupSuffix = ".bak";
inline constexpr const char* kEKeyDamagedSuffix = ".damaged-";

void GetEKeySettingLock();
// Loads the file; see the header comment for what happens to a bad one.
bool LoadEKeySetting();
bool ParseEKeySettingFile(const QString& path);
// False when the file could not be written (the document stays as it is).
bool SaveEKeySetting();
bool ExportEKeySetting(const QString& path);
// Writes `text` to `path` whole under the file lock.
bool WriteUnderEKeyLock(const std::string& text, const QString& path);
bool SetDeviceSection(const QString& modelCode, const Json::Value& section);
bool SetDeviceSectionAndSave(const QString& modelCode, const Json::Value& section);
bool GetDefaultDeviceSection(const QString& modelCode, Json::Value& out);
// The document (an object once loaded) and one model's section (null when it has none).
Json::Value& EKeyDocument();
Json::Value* DeviceSection(const QString& modelCode);
QString GetEKeySettingPath();  // empty before the first load or save
QString EKeySettingDataPath();  // <data folder>/EKeySetting.dt
// The text both programs write: compact, sorted members, one trailing zero byte.
std::string EKeySettingText(const Json::Value& doc);
// Forgets the document and the path (start of a test or a benchmark run), once
// the copy of the last save is written.
void ResetEKeyStore();

// A member of an object for writing: turns `obj` into an object first when it is none.
Json::Value& WriteSlot(Json::Value& obj, const std::string& key);

}  // namespace penpanel
