#pragma once
// ZApplication, the settings application's Qt application object: it is its
// own native event filter and turns the application's mouse moves and window
// activations into the message filter's WM_MOUSEMOVE and WM_ACTIVATE.

#include <QAbstractNativeEventFilter>
#include <QApplication>

namespace penpanel {

class ZApplication : public QApplication, public QAbstractNativeEventFilter {
  Q_OBJECT
 public:
  ZApplication(int& argc, char** argv);
  ~ZApplication() override;
  bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace penpanel
