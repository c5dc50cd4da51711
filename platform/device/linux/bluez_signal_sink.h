#pragma once
// Receives BlueZ's PropertiesChanged signals on the Qt thread and hands them
// to their bus.

#include <QObject>

class QDBusMessage;

namespace platform::linuxdev {

class BluezBus;

class BluezSignalSink : public QObject {
  Q_OBJECT

 public:
  explicit BluezSignalSink(BluezBus& bus) : m_Bus(bus) {}

 public slots:
  void OnPropertiesChanged(const QDBusMessage& message);

 private:
  BluezBus& m_Bus;
};

}  // namespace platform::linuxdev
