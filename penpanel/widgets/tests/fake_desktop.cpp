#include "penpanel/widgets/tests/fake_desktop.h"

namespace penpanel::testing {

QString FakeDesktop::Choose() {
  if (whileChoosing) whileChoosing();
  return chosenFile;
}

QString FakeDesktop::ChooseOpenFile(const QString& filter) {
  openFilters << filter;
  return Choose();
}

QString FakeDesktop::ChooseSaveFile(const QString& filter) {
  saveFilters << filter;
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
