#include "penpanel/widgets/app_icon.h"

#include <QFileIconProvider>
#include <QFileInfo>

#include "penpanel/base/language.h"
#include "penpanel/widgets/skin_lookup.h"

namespace penpanel {

QIcon GetFileIcon(const QString& path) {
  const QFileInfo info(path);
  if (!info.isFile() || !info.isExecutable()) return {};
  return QFileIconProvider().icon(info);
}

QIcon GetUnknownAppIcon() {
  static const QIcon icon = GetSkinIcon(kUnknownAppIcon);
  return icon;
}

QIcon GetAppIcon(const QString& path) {
  if (path == Translate(QString::fromUtf8(kAllProgramsText))) return {};
  QIcon icon = GetFileIcon(path);
  return icon.isNull() ? GetUnknownAppIcon() : icon;
}

}  // namespace penpanel
