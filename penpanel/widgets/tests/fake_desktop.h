#pragma once
// A desktop for tests: answers from its fields, and a record of every ask.

#include "penpanel/widgets/desktop.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace penpanel::testing {

class FakeDesktop : public IDesktop {
 public:
  QString ChooseOpenFile(const QString& title, const QString& filter) override;
  QString ChooseSaveFile(const QString& title, const QString& filter) override;
  bool OpenUrl(const QUrl& url) override;
  QPixmap GrabScreen(const QRect& area) override;

  // Answers: the path every chooser returns (empty: cancelled), whether an
  // address opens, the picture of an area (none: a null picture).
  QString chosenFile;
  bool urlOpens = true;
  std::function<QPixmap(const QRect& area)> screen;
  // Runs while a chooser is open, as the user's other doings would.
  std::function<void()> whileChoosing;

  // What was asked, in order; a chooser as "title|filter".
  QStringList openAsks;
  QStringList saveAsks;
  QList<QUrl> openedUrls;
  QList<QRect> grabbedAreas;

 private:
  QString Choose();
};

}  // namespace penpanel::testing
