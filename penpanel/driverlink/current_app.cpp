#include "penpanel/driverlink/current_app.h"

#include "penpanel/driverlink/app_sections.h"

namespace penpanel {

void SetCurrentAppPath(const QString& path) {
  SetCurrentAppName(FindAppPathOf(GetCurrentModelCode(), path), path);
}

void GetCurrentApps(QStringList& out) { out = ListAppPathsOf(GetCurrentModelCode()); }
QString FindCurrentAppPath(const QString& path) { return FindAppPathOf(GetCurrentModelCode(), path); }
QString GetCurrentAppPathOfDlg(const QString& text) { return FindAppPathContaining(GetCurrentModelCode(), text); }

QString AddCurrentApp(const QString& path) {
  const QString known = FindAppPathOf(GetCurrentModelCode(), path);
  return known.isEmpty() ? AddAppSectionOf(GetCurrentModelCode(), path) : known;
}

bool RemoveCurrentApp(const QString& path) {
  const QString name = RemoveAppSectionOf(GetCurrentModelCode(), path);
  if (name.isEmpty()) return false;
  if (name == GetCurrentAppPathRef()) SetCurrentAppPath(QString());
  return true;
}

}  // namespace penpanel
