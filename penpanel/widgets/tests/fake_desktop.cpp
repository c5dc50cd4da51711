#include "penpanel/widgets/tests/fake_desktop.h"

namespace penpanel::testing {

QString FakeDesktop::Choose() {
  if (whileChoosing) whileChoosing();
  return chosenFile;
}

QString FakeDesktop::ChooseOpenFile(const QString& title, const QString& filter) {
  openAsks << title + '|' + filter;
  return Choose();
}

QString FakeDesktop::ChooseSaveFile(const QString& title, const QString& filter) {
  saveAsks << title + '|' + filter;
  return Choose();
}

bool FakeDesktop::OpenUrl(const QUrl& url) {
  openedUrls << url;
  return urlOpens;
}

QPixmap FakeDesktop::GrabScreen(const QRect& area) {
  grabbedAreas << area;
  return screen ? screen(area) : QPixmap();
}

}  // namespace penpanel::testing
