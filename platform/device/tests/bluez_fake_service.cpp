// A stand-in for BlueZ on a private bus, for the GATT backend's tests:
// one connected tablet (AA:BB:CC:DD:EE:FF, 256C:0064) and one device of
// another vendor, both with service FFE0. Pen data (FFE1) streams while it is
// notifying; a write to FFE2 is answered by a notification carrying the
// request index in byte 1. Calls are printed to stdout, one per line.
// stdin "remove" takes the tablet away.
//
//   bluez_fake_service <bus address> [--silent]    (--silent: never replies)

#include <QByteArray>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QMap>
#include <QSet>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

using InterfaceMap = QMap<QString, QVariantMap>;
using ObjectMap = QMap<QDBusObjectPath, InterfaceMap>;
// Declaring the aliases lets QVariant::fromValue carry them. The alias is also what makes the
// macro usable here, because a bare QMap<QString, QVariantMap> holds a comma that the preprocessor
// would split on.
Q_DECLARE_METATYPE(InterfaceMap)
Q_DECLARE_METATYPE(ObjectMap)

namespace {

// kPenData and kCommand are built from this string at start-up, so it has to stay above them. The
// tree publishes no "Handle" property, so the handles 0x21 and 0x24 that the GATT test expects
// come from the names char0021 and char0024.
const QString kTablet = "/org/bluez/hci0/dev_AA_BB_CC_DD_EE_FF";
const QString kPenData = kTablet + "/service0020/char0021";
const QString kCommand = kTablet + "/service0020/char0024";
constexpr int kPenDataPeriodMs = 2;

// The flush matters because the tests send stdout to a log file and poll it. Without it a line
// could sit in the stdio buffer until a wait ran out.
void Say(const QString& line) {
  std::printf("%s\n", qPrintable(line));
  std::fflush(stdout);
}

// Object paths are wrapped in QDBusObjectPath so that they travel as the D-Bus object path type
// and not as plain strings.
QVariantMap Char(const QString& service, const QString& uuid, const QStringList& flags) {
  return {{"Service", QVariant::fromValue(QDBusObjectPath(service))}, {"UUID", uuid}, {"Flags", flags}};
}

// Builds the GetManagedObjects answer afresh for each call. Without the tablet it still holds the
// adapter and the other device, whose service has the same FFE0 UUID, so a client can tell it from
// the tablet only by the vendor in its Modalias (046D against 256C).
ObjectMap Tree(bool withTablet) {
  ObjectMap objects;
  objects[QDBusObjectPath("/org/bluez/hci0")]["org.bluez.Adapter1"] = {{"Address", "00:11:22:33:44:55"}};
  const QString other = "/org/bluez/hci0/dev_11_22_33_44_55_66";
  objects[QDBusObjectPath(other)]["org.bluez.Device1"] = {
      {"Address", "11:22:33:44:55:66"}, {"Connected", true}, {"Modalias", "usb:v046Dp0001d0001"}};
  objects[QDBusObjectPath(other + "/service0010")]["org.bluez.GattService1"] = {
      {"UUID", "0000ffe0-0000-1000-8000-00805f9b34fb"}, {"Device", QVariant::fromValue(QDBusObjectPath(other))}};
  if (!withTablet) return objects;
  objects[QDBusObjectPath(kTablet)]["org.bluez.Device1"] = {{"Address", "AA:BB:CC:DD:EE:FF"},
                                                           {"Connected", true},
                                                           {"Modalias", "usb:v256Cp0064d0110"},
                                                           {"UUIDs", QStringList{"00001812-0000-1000-8000-00805f9b34fb"}}};
  const QString service = kTablet + "/service0020";
  objects[QDBusObjectPath(service)]["org.bluez.GattService1"] = {
      {"UUID", "0000ffe0-0000-1000-8000-00805f9b34fb"},
      {"Device", QVariant::fromValue(QDBusObjectPath(kTablet))},
      {"Primary", true}};
  objects[QDBusObjectPath(kPenData)]["org.bluez.GattCharacteristic1"] =
      Char(service, "0000ffe1-0000-1000-8000-00805f9b34fb", {"notify"});
  objects[QDBusObjectPath(kCommand)]["org.bluez.GattCharacteristic1"] =
      Char(service, "0000ffe2-0000-1000-8000-00805f9b34fb", {"write-without-response", "write", "notify"});
  return objects;
}

class FakeBluez : public QDBusVirtualObject {
 public:
  FakeBluez(QDBusConnection connection, bool silent) : m_Connection(connection), m_Silent(silent) {
    QObject::connect(&m_PenTimer, &QTimer::timeout, [this] { SendPenData(); });
  }

  // Sends no signal about the removal: a client finds out from an empty listing or from the error
  // its next call gets. The timer is stopped here because no StopNotify can succeed afterwards.
  void RemoveTablet() {
    m_HasTablet = false;
    m_Notifying.clear();
    m_PenTimer.stop();
    Say("removed");
  }

  QString introspect(const QString&) const override { return {}; }

  // Returning true tells Qt that the message is dealt with. With false Qt would answer with an
  // error of its own, which is why the silent mode also returns true and leaves the caller waiting
  // for its time-out.
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (m_Silent) return true;
    const QString member = message.member();
    const QString path = message.path();
    if (member == "GetManagedObjects") {
      connection.send(message.createReply(QVariant::fromValue(Tree(m_HasTablet))));
      return true;
    }
    // GetManagedObjects is answered before this check because it is not addressed to a
    // characteristic. Once the tablet is removed, calls on both characteristics end here with
    // UnknownObject.
    if (!m_HasTablet || (path != kPenData && path != kCommand)) {
      connection.send(message.createErrorReply("org.freedesktop.DBus.Error.UnknownObject", "no such object"));
      return true;
    }
    if (member == "StartNotify") {
      // The call is logged before its reply goes out, so a caller that waited for the reply finds
      // the line already in the log.
      Say("StartNotify " + path);
      m_Notifying.insert(path);
      if (path == kPenData) m_PenTimer.start(kPenDataPeriodMs);
    } else if (member == "StopNotify") {
      Say("StopNotify " + path);
      m_Notifying.remove(path);
      if (path == kPenData) m_PenTimer.stop();
    } else if (member == "WriteValue") {
      const QByteArray value = message.arguments().value(0).toByteArray();
      const QVariantMap options = qdbus_cast<QVariantMap>(message.arguments().value(1));
      Say("WriteValue " + path + " " + value.toHex() + " type=" + options.value("type").toString());
      // Byte 1 of the request is echoed, hence the size check: cd c8 00... is answered by 00 c8
      // 'o' 'k'. The zero byte needs its explicit length, since as a C string it would be empty.
      // The notification leaves before the method reply.
      if (path == kCommand && m_Notifying.contains(kCommand) && value.size() > 1)
        Notify(kCommand, QByteArray("\x00", 1) + value.at(1) + QByteArray("ok"));
    } else {
      connection.send(message.createErrorReply("org.freedesktop.DBus.Error.UnknownMethod", member));
      return true;
    }
    connection.send(message.createReply());
    return true;
  }

 private:
  void Notify(const QString& path, const QByteArray& value) {
    // BlueZ reports a new characteristic value as a property change: interface name, changed
    // properties, then the invalidated names, here none.
    QDBusMessage signal = QDBusMessage::createSignal(path, "org.freedesktop.DBus.Properties", "PropertiesChanged");
    signal << QString("org.bluez.GattCharacteristic1") << QVariantMap{{"Value", value}} << QStringList();
    m_Connection.send(signal);
  }

  void SendPenData() {
    QByteArray report(14, '\0');
    report[0] = 0x02;
    // The counter wraps from 255 to 0 and is not reset by StartNotify, so a new session carries on
    // where the last one ended.
    report[1] = static_cast<char>(m_Sequence++);
    Notify(kPenData, report);
  }

  QDBusConnection m_Connection;
  const bool m_Silent;
  bool m_HasTablet = true;
  // One set for all callers, without a count: a second StartNotify on a path adds nothing, and a
  // single StopNotify ends it for everyone.
  QSet<QString> m_Notifying;
  QTimer m_PenTimer;
  uint8_t m_Sequence = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 2) return 2;
  // Both types must be known to QtDBus before the first GetManagedObjects reply, which could not
  // be marshalled otherwise.
  qDBusRegisterMetaType<InterfaceMap>();
  qDBusRegisterMetaType<ObjectMap>();
  QDBusConnection connection = QDBusConnection::connectToBus(QString(argv[1]), "fake");
  FakeBluez fake(connection, argc > 2 && QByteArray(argv[2]) == "--silent");
  // The object is registered before the name, so whoever sees org.bluez appear can already call
  // it. SubPath routes every path below "/" to the one handler.
  if (!connection.registerVirtualObject("/", &fake, QDBusConnection::SubPath) ||
      !connection.registerService("org.bluez"))
    return 1;
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char buf[64];
    const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    // A closed pipe stays readable, so the notifier would fire without end if it were left on. The
    // service itself keeps running.
    if (n <= 0) {
      input.setEnabled(false);
      return;
    }
    if (QByteArray(buf, static_cast<int>(n)).startsWith("remove")) fake.RemoveTablet();
  });
  // Printed once the name is owned; the test fixture waits for this line before it uses the
  // service.
  Say("ready");
  return app.exec();
}
