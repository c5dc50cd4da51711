#include "penpanel/base/file_sync.h"

#include "foundation/json_helpers.h"
#include "penpanel/base/dir_ops.h"
#include "penpanel/base/path_util.h"
#include "penpanel/base/string_util.h"

#include <QDir>
#include <QFile>

#include <vector>

namespace penpanel {
namespace {

namespace fj = foundation::json;

const QString kBlockGap = QStringLiteral("\n\n\n");

std::vector<QString> TextArray(const Json::Value& cmd, const char* key) {
  std::vector<QString> out;
  const Json::Value& arr = fj::Member(cmd, key);
  if (!arr.isArray()) return out;
  for (Json::ArrayIndex i = 0; i < arr.size(); ++i) out.push_back(StdToQString(fj::AsString(arr[i])));
  return out;
}

struct SyncReport {
  QString text;
  int ok = 0;
  int failed = 0;

  void Add(bool success, const QString& source) {
    if (success) {
      text += QStringLiteral("同步成功:") + source;
      ++ok;
    } else {
      text += QStringLiteral("同步失败 Err=%1:%2").arg(GetLastErrorString(), source);
      ++failed;
    }
    text += QChar('\n');
  }
};

bool Ignored(const QString& path, const std::vector<QString>& folders, const std::vector<QString>& types) {
  for (const QString& f : folders) {
    if (path.startsWith(f)) return true;
  }
  const QString ext = GetFileExtFromPath(path);
  if (ext.isEmpty()) return false;
  for (const QString& t : types) {
    if (QChar('.') + ext == t) return true;
  }
  return false;
}

}  // namespace

QString SyncFilesByJson(const Json::Value& cmd) {
  const bool hasTo = fj::Member(cmd, "ToDir").isString();
  const bool hasFrom = fj::Member(cmd, "FromDir").isString();
  const bool hasFiles = fj::Member(cmd, "SrcFiles").isArray();
  if (!hasTo) {
    return QStringLiteral("命令格式错误,找不到[ToDir]项:\n") + JsonToStyledQString(cmd) + kBlockGap;
  }
  if (!hasFrom && !hasFiles) {
    return QStringLiteral("命令格式错误，找不到[FromDir] 或 [SrcFiles]项:\n") + JsonToStyledQString(cmd) +
           kBlockGap;
  }
  const QString toDir = StdToQString(fj::GetString(cmd, "ToDir")).trimmed();
  const QString fromDir = StdToQString(fj::GetString(cmd, "FromDir")).trimmed();
  const std::vector<QString> ignoreTypes = TextArray(cmd, "IgnoreFileType");
  const std::vector<QString> ignoreFolders = TextArray(cmd, "IgnoreFolder");
  CreateDirRecursive(toDir);

  std::vector<QString> tree;
  if (!fromDir.isEmpty() && IsDir(fromDir)) WalkDirTree(fromDir, &AppendToList, &tree);

  SyncReport report;
  for (const QString& file : tree) {
    if (Ignored(file, ignoreFolders, ignoreTypes)) continue;
    QString target = file;
    target.replace(fromDir, toDir, Qt::CaseSensitive);
    CreateDirRecursive(GetParentDirPath(target));
    report.Add(QFile::copy(file, target), file);
  }
  for (const QString& file : TextArray(cmd, "SrcFiles")) {
    report.Add(QFile::copy(file, toDir + QChar('\\') + GetFileNameFromPath(file)), file);
  }
  report.text += QStringLiteral("同步完毕  成功:%1个  失败:%2").arg(report.ok).arg(report.failed);
  return report.text;
}

QString RunFileSyncCommands(const std::string& jsonText) {
  Json::Value cmds;
  if (!fj::Parse(jsonText, cmds) || !cmds.isArray()) return QStringLiteral("解析命令失败");
  QString out;
  for (Json::ArrayIndex i = 0; i < cmds.size(); ++i) out += SyncFilesByJson(cmds[i]) + kBlockGap;
  return out;
}

}  // namespace penpanel
