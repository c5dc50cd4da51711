#include "penpanel/widgets/app_icon.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>

#include "penpanel/base/language.h"
#include "penpanel/widgets/skin_lookup.h"
#include "platform/system/client_windows.h"

#include <optional>
#include <string>

namespace penpanel {

QIcon GetFileIcon(const QString& path) {
  const QFileInfo info(path);
  if (!info.isFile() || !info.isExecutable()) return {};
  return QFileIconProvider().icon(info);
}

QIcon GetDesktopEntryIcon(const QString& path) {
  const std::optional<std::string> named = platform::FindDesktopEntryIcon(path.toStdString());
  if (!named) return {};
  const QString name = QString::fromStdString(*named);
  if (QDir::isAbsolutePath(name)) return QFileInfo(name).isFile() ? QIcon(name) : QIcon();
  QIcon icon = QIcon::fromTheme(name);
  if (!icon.isNull()) return icon;
  for (const char* ext : {".png", ".svg", ".xpm"}) {
    const QString file = QStringLiteral("/usr/share/pixmaps/") + name + QLatin1String(ext);
    if (QFileInfo(file).isFile()) return QIcon(file);
  }
  return {};
}

QIcon GetUnknownAppIcon() { return TheSkinLookup().CachedIcon(kUnknownAppIcon); }

QIcon GetAppIcon(const QString& path) {
  if (path == Translate(QString::fromUtf8(kAllProgramsText))) return {};
  QIcon icon = GetFileIcon(path);
  return icon.isNull() ? GetUnknownAppIcon() : icon;
}

}  // namespace penpanel
