// The desktop through Qt (offscreen): its file dialogs answered as a user
// would, addresses handed to the scheme's handler, no picture where the
// desktop cannot be read.

#include "penpanel/widgets/desktop.h"
#include "penpanel/widgets/tests/widget_test_util.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QTimer>

#include <functional>

#include "tests/support/temp_dir.h"

namespace penpanel {
namespace {

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new penpanel_test::WidgetEnvironment);
// The file dialogs take the skin's colours: each test has the kit's state of its own.
using QtDesktopTest = penpanel_test::WidgetTest;

// Runs `answer` on the file dialog once it is up (the call that opened it blocks meanwhile).
void WhenDialogShows(std::function<void(QFileDialog*)> answer) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, answer] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    answer(dialog);
  });
  poll->start(10);
}

class Handler : public QObject {
  Q_OBJECT
 public slots:
  void Open(const QUrl& url) { urls << url; }

 public:
  QList<QUrl> urls;
};

TEST_F(QtDesktopTest, FileDialogsStartInTheWorkingFolderWithTheFilterAndCancelGivesNothing) {
  testing_support::TempDir dir;
  const QString folder = QString::fromStdString(dir.path().string());
  const QString old = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(folder));
  QtDesktop desktop;

  QString seenFolder;
  QStringList seenFilters;
  QString seenTitle;
  auto choose = [&](const QString& name) {
    return [&, name](QFileDialog* dialog) {
      seenFolder = dialog->directory().absolutePath();
      seenFilters = dialog->nameFilters();
      seenTitle = dialog->windowTitle();
      dialog->selectFile(QDir(folder).filePath(name));
      QMetaObject::invokeMethod(dialog, "accept");
    };
  };
  WhenDialogShows(choose("backup.ek"));
  EXPECT_EQ(desktop.ChooseSaveFile(QString(), "*.ek"), QDir(folder).filePath("backup.ek"));
  EXPECT_EQ(seenFolder, QDir(folder).absolutePath());
  EXPECT_EQ(seenFilters, QStringList{"*.ek"});

  ASSERT_TRUE(QFile(QDir(folder).filePath("tool")).open(QIODevice::WriteOnly));
  WhenDialogShows(choose("tool"));
  EXPECT_EQ(desktop.ChooseOpenFile("Programs", "*.*"), QDir(folder).filePath("tool"));
  EXPECT_EQ(seenFilters, QStringList{"*.*"});
  EXPECT_EQ(seenTitle, "Programs");

  WhenDialogShows([](QFileDialog* dialog) { dialog->reject(); });
  EXPECT_TRUE(desktop.ChooseOpenFile(QString(), "*.ek").isEmpty());
  WhenDialogShows([](QFileDialog* dialog) { dialog->reject(); });
  EXPECT_TRUE(desktop.ChooseSaveFile(QString(), "*.ek").isEmpty());
  QDir::setCurrent(old);
}

TEST_F(QtDesktopTest, AddressesGoToTheSchemesHandlerAndOffscreenHasNoPicture) {
  QtDesktop desktop;
  Handler handler;
  QDesktopServices::setUrlHandler("https", &handler, "Open");
  EXPECT_TRUE(desktop.OpenUrl(QUrl("https://example.org/manual")));
  QDesktopServices::unsetUrlHandler("https");
  EXPECT_EQ(handler.urls, QList<QUrl>{QUrl("https://example.org/manual")});
  EXPECT_TRUE(desktop.GrabScreen(QRect(0, 0, 100, 100)).isNull());
}

}  // namespace
}  // namespace penpanel

#include "desktop_test.moc"
