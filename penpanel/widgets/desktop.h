#pragma once
// What the panel asks of the desktop around it: file choosers, opening an
// address, reading the screen. The application makes one `QtDesktop` and hands
// it to every page that asks; tests hand a fake that answers and records.

#include <QPixmap>
#include <QRect>
#include <QString>
#include <QUrl>

namespace penpanel {

class IDesktop {
 public:
  virtual ~IDesktop() = default;
  // Asks the user for an existing file whose name matches `filter` ("*.ek"),
  // in a dialog titled `title` (empty: the desktop's own title); the chosen
  // path, empty when cancelled.
  virtual QString ChooseOpenFile(const QString& title, const QString& filter) = 0;
  // Asks the user where to write a file matching `filter`; the chosen path,
  // empty when cancelled.
  virtual QString ChooseSaveFile(const QString& title, const QString& filter) = 0;
  // Opens the address with the desktop's handler; false when nothing could.
  virtual bool OpenUrl(const QUrl& url) = 0;
  // What the screens show inside `area` (global pixels); a null picture where
  // the desktop cannot be read.
  virtual QPixmap GrabScreen(const QRect& area) = 0;
};

// The desktop through Qt: modal file dialogs starting in the working folder
// in the skin's colours, QDesktopServices, and the X11 root window (other
// platforms cannot be read).
class QtDesktop : public IDesktop {
 public:
  QString ChooseOpenFile(const QString& title, const QString& filter) override;
  QString ChooseSaveFile(const QString& title, const QString& filter) override;
  bool OpenUrl(const QUrl& url) override;
  QPixmap GrabScreen(const QRect& area) override;
};

}  // namespace penpanel
