#include "platform/device/linux/bluez_bus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QStringList>
#include <atomic>

#include "platform/device/device_errors.h"
#include "platform/device/linux/bluez_qt_thread.h"
#include "platform/device/linux/bluez_signal_sink.h"

namespace platform::linuxdev {
namespace {

constexpr const char* kObjectManagerInterface = "org.freedesktop.DBus.ObjectManager";
constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";
constexpr const char* kManagedObjectsSignature = "a{oa{sa{sv}}}";

std::optional<BluezValue> ValueOf(const QVariant& v) {
  switch (v.userType()) {
    case QMetaType::Bool:
      return v.toBool();
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      return static_cast<int64_t>(v.toLongLong());
    case QMetaType::QString:
      return v.toString().toStdString();
    case QMetaType::QByteArray: {
      const QByteArray bytes = v.toByteArray();
      return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }
    case QMetaType::QStringList: {
      std::vector<std::string> list;
      for (const QString& s : v.toStringList()) list.push_back(s.toStdString());
      return list;
    }
    default:
      break;
  }
  if (v.userType() == qMetaTypeId<QDBusObjectPath>()) return v.value<QDBusObjectPath>().path().toStdString();
  return std::nullopt;  // dictionaries and other arrays: nothing the backend reads
}

BluezProperties PropertiesOf(const QVariantMap& map) {
  BluezProperties out;
  for (auto it = map.begin(); it != map.end(); ++it)
    if (std::optional<BluezValue> value = ValueOf(it.value())) out[it.key().toStdString()] = std::move(*value);
  return out;
}

BluezObjects ObjectsOf(const QDBusArgument& arg) {
  BluezObjects out;
  arg.beginMap();
  while (!arg.atEnd()) {
    QDBusObjectPath path;
    arg.beginMapEntry();
    arg >> path;
    BluezInterfaces& interfaces = out[path.path().toStdString()];
    arg.beginMap();
    while (!arg.atEnd()) {
      QString name;
      QVariantMap props;
      arg.beginMapEntry();
      arg >> name >> props;
      arg.endMapEntry();
      interfaces[name.toStdString()] = PropertiesOf(props);
    }
    arg.endMap();
    arg.endMapEntry();
  }
  arg.endMap();
  return out;
}

void SetError(uint32_t* error, uint32_t value) {
  if (error) *error = value;
}

bool Succeeded(const QDBusMessage& reply, uint32_t* error) {
  if (reply.type() == QDBusMessage::ReplyMessage) return true;
  SetError(error, ErrorOfBluez(reply.errorName().toStdString()));
  return false;
}

}  // namespace

struct BluezBus::Watcher {
  std::mutex lock;  // held while the callback runs
  bool alive = true;
  GattNotifyCallback callback;
};

void BluezSignalSink::OnPropertiesChanged(const QDBusMessage& message) {
  const QList<QVariant> args = message.arguments();
  if (args.size() < 2) return;
  const QVariantMap changed = qdbus_cast<QVariantMap>(args[1]);
  m_Bus.OnPropertiesChanged(message.path().toStdString(), args[0].toString().toStdString(), PropertiesOf(changed));
}

std::shared_ptr<BluezBus> BluezBus::Connect(const std::string& address) {
  static std::atomic<unsigned> counter{0};
  // The Qt thread first, so that it is the one that makes the application object.
  std::shared_ptr<BluezQtThread> qtThread = BluezQtThread::Instance();
  const std::string name = "pensuite-bluez-" + std::to_string(++counter);
  const QDBusConnection connection =
      address.empty() ? QDBusConnection::connectToBus(QDBusConnection::SystemBus, QString::fromStdString(name))
                      : QDBusConnection::connectToBus(QString::fromStdString(address), QString::fromStdString(name));
  if (!connection.isConnected()) {
    QDBusConnection::disconnectFromBus(QString::fromStdString(name));
    return nullptr;
  }
  return std::shared_ptr<BluezBus>(new BluezBus(std::move(qtThread), name));
}

BluezBus::BluezBus(std::shared_ptr<BluezQtThread> qtThread, std::string connectionName)
    : m_QtThread(std::move(qtThread)), m_ConnectionName(std::move(connectionName)) {
  m_QtThread->RunBlocking([this] { m_Sink = new BluezSignalSink(*this); });
}

BluezBus::~BluezBus() {
  // Every link holds the bus, so no watch is left.
  m_QtThread->RunBlocking([this] { delete m_Sink; });
  QDBusConnection::disconnectFromBus(QString::fromStdString(m_ConnectionName));
}

bool BluezBus::IsConnected() const {
  return QDBusConnection(QString::fromStdString(m_ConnectionName)).isConnected();
}

std::optional<BluezObjects> BluezBus::GetManagedObjects(uint32_t* error) {
  const QDBusMessage call = QDBusMessage::createMethodCall(kBluezService, "/", kObjectManagerInterface,
                                                           "GetManagedObjects");
  const QDBusMessage reply =
      QDBusConnection(QString::fromStdString(m_ConnectionName)).call(call, QDBus::Block, kBluezCallTimeoutMs);
  if (!Succeeded(reply, error)) return std::nullopt;
  if (reply.signature() != kManagedObjectsSignature || reply.arguments().size() != 1) {
    SetError(error, kErrGenFailure);
    return std::nullopt;
  }
  return ObjectsOf(reply.arguments().at(0).value<QDBusArgument>());
}

bool BluezBus::WriteValue(const std::string& characteristic, const uint8_t* data, size_t size, bool withoutResponse,
                          uint32_t* error) {
  QDBusMessage call = QDBusMessage::createMethodCall(kBluezService, QString::fromStdString(characteristic),
                                                     kBluezGattCharInterface, "WriteValue");
  QVariantMap options;
  options.insert("type", withoutResponse ? "command" : "request");
  call << QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size)) << options;
  return Succeeded(
      QDBusConnection(QString::fromStdString(m_ConnectionName)).call(call, QDBus::Block, kBluezCallTimeoutMs), error);
}

bool BluezBus::Call(const std::string& path, const char* interface, const char* method, uint32_t* error) {
  const QDBusMessage call =
      QDBusMessage::createMethodCall(kBluezService, QString::fromStdString(path), interface, method);
  return Succeeded(
      QDBusConnection(QString::fromStdString(m_ConnectionName)).call(call, QDBus::Block, kBluezCallTimeoutMs), error);
}

bool BluezBus::ConnectSignal(const std::string& path, bool connect) {
  QDBusConnection connection(QString::fromStdString(m_ConnectionName));
  const QString objectPath = QString::fromStdString(path);
  const char* slot = SLOT(OnPropertiesChanged(QDBusMessage));
  return connect ? connection.connect(kBluezService, objectPath, kPropertiesInterface, "PropertiesChanged", m_Sink, slot)
                 : connection.disconnect(kBluezService, objectPath, kPropertiesInterface, "PropertiesChanged", m_Sink,
                                         slot);
}

uint64_t BluezBus::Watch(const std::string& characteristic, GattNotifyCallback callback, uint32_t* error) {
  auto watcher = std::make_shared<Watcher>();
  watcher->callback = std::move(callback);
  std::lock_guard<std::mutex> guard(m_WatchLock);
  PathWatch& entry = m_Paths[characteristic];
  if (entry.watchers.empty()) {
    // Listen before notifications start, so the first value is not missed.
    if (!ConnectSignal(characteristic, true)) {
      m_Paths.erase(characteristic);
      SetError(error, kErrGenFailure);
      return 0;
    }
    if (!Call(characteristic, kBluezGattCharInterface, "StartNotify", error)) {
      ConnectSignal(characteristic, false);
      m_Paths.erase(characteristic);
      return 0;
    }
  }
  const uint64_t id = m_NextId++;
  entry.watchers[id] = std::move(watcher);
  return id;
}

void BluezBus::Unwatch(uint64_t id) {
  std::shared_ptr<Watcher> watcher;
  {
    std::lock_guard<std::mutex> guard(m_WatchLock);
    for (auto it = m_Paths.begin(); it != m_Paths.end(); ++it) {
      const auto found = it->second.watchers.find(id);
      if (found == it->second.watchers.end()) continue;
      watcher = std::move(found->second);
      it->second.watchers.erase(found);
      if (it->second.watchers.empty()) {
        Call(it->first, kBluezGattCharInterface, "StopNotify", nullptr);  // a vanished device has stopped anyway
        ConnectSignal(it->first, false);
        m_Paths.erase(it);
      }
      break;
    }
  }
  if (!watcher) return;
  std::lock_guard<std::mutex> guard(watcher->lock);  // waits for a running callback
  watcher->alive = false;
}

void BluezBus::OnPropertiesChanged(const std::string& objectPath, const std::string& interface,
                                   const BluezProperties& changed) {
  const std::optional<std::vector<uint8_t>> value = NotifiedValue(interface, changed);
  if (!value) return;
  std::vector<std::shared_ptr<Watcher>> targets;
  {
    std::lock_guard<std::mutex> guard(m_WatchLock);
    const auto it = m_Paths.find(objectPath);
    if (it == m_Paths.end()) return;
    for (const auto& [id, watcher] : it->second.watchers) targets.push_back(watcher);
  }
  for (const std::shared_ptr<Watcher>& watcher : targets) {
    std::lock_guard<std::mutex> guard(watcher->lock);
    if (watcher->alive) watcher->callback(value->data(), value->size());
  }
}

}  // namespace platform::linuxdev
