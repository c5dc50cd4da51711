#include "penpanel/app/app.h"

#include "penpanel/app/native_msg.h"

#include <QEvent>

namespace penpanel {
ZApplication::ZApplication(int& argc, char** argv) : QApplication(argc, argv) {
  installNativeEventFilter(this);
  installEventFilter(this);
}

ZApplication::~ZApplication() {
  removeEventFilter(this);
  removeNativeEventFilter(this);
}

// The desktop's own messages are no Windows messages here: mouse moves and
// activations come through eventFilter, copied data at the main window's endpoint.
bool ZApplication::nativeEventFilter(const QByteArray&, void*, long*) { return false; }

bool ZApplication::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseMove: HandleNativeMsg({0, WM_MOUSEMOVE, 0, 0}); break;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
      if (watched->isWidgetType()) HandleNativeMsg({0, WM_ACTIVATE, 0, 0});
      break;
    default: break;
  }
  return QApplication::eventFilter(watched, event);
}

}  // namespace penpanel
