#include "penpanel/shell/hot_key.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <map>

#include "penpanel/base/app_log.h"
#include "penpanel/base/string_util.h"

namespace penpanel {
namespace {

ServiceSlot<ZHotKey_Win> g_HotKeyWin("the global hot keys (ZHotKey_Win)");
ServiceSlot<ZHotKeyMng> g_HotKeyMng("the hot-key manager (ZHotKeyMng)");

}  // namespace

void InstallHotKeyWin(ZHotKey_Win* hotKeys) { g_HotKeyWin.Install(hotKeys); }
void InstallHotKeyMng(ZHotKeyMng* manager) { g_HotKeyMng.Install(manager); }

ZHotKey_Win* ZHotKey_Win::GetInstance() { return &g_HotKeyWin.Get(); }

ZHotKey_Win::ZHotKey_Win(std::unique_ptr<platform::IGlobalHotKeys> backend) : m_Backend(std::move(backend)) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) qFatal("penpanel: the global hot keys are made before the application object");
  app->installNativeEventFilter(this);
  if (m_Backend->EventFd() >= 0) {
    m_Notifier = new QSocketNotifier(m_Backend->EventFd(), QSocketNotifier::Read, this);
    connect(m_Notifier, &QSocketNotifier::activated, this, [this] { OnEventsReady(); });
  }
}

ZHotKey_Win::~ZHotKey_Win() {
  for (const auto& [name, id] : m_Names) {
    DeleteAtom(id);
    m_Backend->Unregister(id);
  }
  m_Names.clear();
}

uint16_t ZHotKey_Win::AddAtom(const QString& name) {
  AtomEntry& entry = m_Atoms[name];
  if (entry.refs++ == 0) entry.atom = m_NextAtom > 0xFFFF ? 0 : static_cast<uint16_t>(m_NextAtom++);
  return entry.atom;
}

void ZHotKey_Win::DeleteAtom(uint16_t atom) {
  for (auto it = m_Atoms.begin(); it != m_Atoms.end(); ++it) {
    if (it->second.atom != atom) continue;
    if (--it->second.refs <= 0) m_Atoms.erase(it);
    return;
  }
}

uint16_t ZHotKey_Win::GetAtomId(const QString& name) { return GetInstance()->AtomIdOf(name); }

QString ZHotKey_Win::GetNameById(uint16_t id) { return GetInstance()->NameOf(id); }

uint16_t ZHotKey_Win::AtomIdOf(const QString& name) {
  const auto it = m_Names.find(name);
  if (it != m_Names.end()) return it->second;
  const uint16_t atom = AddAtom(name);
  m_Names[name] = atom;
  return atom;
}

QString ZHotKey_Win::NameOf(uint16_t id) const {
  for (const auto& [name, atom] : m_Names)
    if (atom == id) return name;
  return {};
}

bool ZHotKey_Win::Register(const QString& name, uint32_t modifiers, uint32_t vk) {
  return GetInstance()->DoRegister(name, modifiers, vk);
}

bool ZHotKey_Win::Unregister(const QString& name) { return GetInstance()->DoUnregister(name); }

bool ZHotKey_Win::DoRegister(const QString& name, uint32_t modifiers, uint32_t vk) {
  const uint16_t id = AtomIdOf(name);
  const platform::HotKeyStatus status = m_Backend->Register(id, modifiers, vk);
  if (status == platform::HotKeyStatus::Unavailable && !m_UnavailableLogged) {
    m_UnavailableLogged = true;
    TheLogFile().WriteLog(StdToQString(m_Backend->Unavailability()));
  }
  // Checking the grab may have read presses off the connection: hand them on.
  QMetaObject::invokeMethod(this, &ZHotKey_Win::OnEventsReady, Qt::QueuedConnection);
  return status == platform::HotKeyStatus::Ok;
}

bool ZHotKey_Win::DoUnregister(const QString& name) {
  const uint16_t id = AtomIdOf(name);
  m_Names.erase(name);
  return m_Backend->Unregister(id);
}

bool ZHotKey_Win::nativeEventFilter(const QByteArray& eventType, void* message, long* result) {
  if (eventType != kHotKeyEventType || !message) return false;
  const auto* msg = static_cast<const HotKeyMsg*>(message);
  if (msg->message != WM_HOTKEY) return false;
  const QString name = NameOf(static_cast<uint16_t>(msg->wParam));
  if (name.isEmpty()) return false;
  emit HotKeyActivated(name);
  return true;
}

void ZHotKey_Win::OnEventsReady() {
  for (uint32_t id : m_Backend->TakeActivations()) {
    HotKeyMsg msg{WM_HOTKEY, id};
    long result = 0;
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
      dispatcher->filterNativeEvent(kHotKeyEventType, &msg, &result);
  }
}

ZHotKeyMng* ZHotKeyMng::GetInstance() { return &g_HotKeyMng.Get(); }

ZHotKeyMng::ZHotKeyMng(ZHotKey_Win& hotKeys) : m_HotKeys(hotKeys) {
  // One relay for every name, for the manager's whole life.
  connect(&m_HotKeys, &ZHotKey_Win::HotKeyActivated, this, &ZHotKeyMng::OnHotKey);
}

bool ZHotKeyMng::RegisterHotKey(const QString& name, uint32_t modifiers, uint32_t vk) {
  return m_HotKeys.DoRegister(name, modifiers, vk);
}

void ZHotKeyMng::UnregisterHotKey(const QString& name) { m_HotKeys.DoUnregister(name); }

void ZHotKeyMng::OnHotKey(QString name) { emit HotKeyActivated(name); }

bool RegisterGlobalHotKey(const QString& name, uint32_t modifiers, uint32_t vk) {
  return ZHotKeyMng::GetInstance()->RegisterHotKey(name, modifiers, vk);
}

void UnregisterGlobalHotKey(const QString& name) { ZHotKeyMng::GetInstance()->UnregisterHotKey(name); }

}  // namespace penpanel
