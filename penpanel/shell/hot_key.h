#pragma once
// Penpanel's global hot keys by name. ZHotKey_Win keeps the map from name to
// a 16-bit id (an atom of its own atom table), grabs the
// combinations through the platform's hot keys and turns a press back into
// its name; ZHotKeyMng is the entry point that (re)registers a name and
// relays every activation as one Qt signal. GUI thread only.
//
// A press reaches the application's native event filters as a HotKeyMsg
// {WM_HOTKEY, id} of the event type kHotKeyEventType; ZHotKey_Win is one of
// those filters.
//
// The owner (the application's services, or a test's InstalledHotKeys) makes
// both over the platform's hot keys and installs them for GetInstance().

#include "penpanel/base/installed_service.h"
#include "penpanel/base/modifier_keys.h"
#include "platform/hotkey/global_hot_keys.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>

class QSocketNotifier;

namespace penpanel {

// A hot key's registration bits, made from the modifier mask by HotKeyModifiersOf.
inline constexpr uint32_t MOD_ALT = 1;
inline constexpr uint32_t MOD_CONTROL = 2;
inline constexpr uint32_t MOD_SHIFT = 4;
inline constexpr uint32_t MOD_WIN = 8;

constexpr uint32_t HotKeyModifiersOf(uint32_t mask) {
  return (HasModifier(mask, kModAlt) ? MOD_ALT : 0u) | (HasModifier(mask, kModCtrl) ? MOD_CONTROL : 0u) |
         (HasModifier(mask, kModShift) ? MOD_SHIFT : 0u) | (HasModifier(mask, kModWin) ? MOD_WIN : 0u);
}

inline constexpr uint32_t WM_HOTKEY = 0x0312;
inline constexpr const char* kHotKeyEventType = "pensuite_hotkey_MSG";

struct HotKeyMsg {
  uint32_t message = 0;
  uintptr_t wParam = 0;  // the hot key's id
};

// The application's hot keys: names and their fixed combination.
inline constexpr const char* kHotKeyShowPrimaryPenDataWnd = "ShowPrimaryPenDataWnd";
inline constexpr const char* kHotKeyShowMainWnd = "ShowMainWnd";
inline constexpr const char* kHotKeyCheckScreen = "CheckScreen";
inline constexpr uint32_t kPrimaryPenDataModifiers = HotKeyModifiersOf(kModAlt | kModCtrl | kModShift);
inline constexpr uint32_t kPrimaryPenDataKey = 0x50;  // P

class ZHotKey_Win : public QObject, public QAbstractNativeEventFilter {
  Q_OBJECT
 public:
  // The installed one; aborts while none is.
  static ZHotKey_Win* GetInstance();

  // The application's native event filter while it lives (the application
  // object must exist); when it goes, Qt drops the filter and its
  // combinations are released.
  explicit ZHotKey_Win(std::unique_ptr<platform::IGlobalHotKeys> backend);
  ~ZHotKey_Win() override;

  // The installed one's name id; a name not in the map gets an atom first.
  static uint16_t GetAtomId(const QString& name);
  static QString GetNameById(uint16_t id);
  uint16_t AtomIdOf(const QString& name);
  QString NameOf(uint16_t id) const;
  static bool Register(const QString& name, uint32_t modifiers, uint32_t vk);
  static bool Unregister(const QString& name);

  // Grabs the combination under the name's id. A refused combination leaves
  // the name's earlier one in force. False when refused or unavailable.
  bool DoRegister(const QString& name, uint32_t modifiers, uint32_t vk);
  // Releases the name's combination and removes the name from the map; true
  // when a combination was released.
  bool DoUnregister(const QString& name);

  bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

 signals:
  void HotKeyActivated(QString name);

 private:
  void OnEventsReady();
  uint16_t AddAtom(const QString& name);
  void DeleteAtom(uint16_t atom);

  // The atom table: string atoms from 0xC000, counted references.
  struct AtomEntry {
    uint16_t atom = 0;
    int refs = 0;
  };
  std::map<QString, AtomEntry> m_Atoms;
  uint32_t m_NextAtom = 0xC000;
  // Hot-key name -> id, ordered by name.
  std::map<QString, uint16_t> m_Names;
  std::unique_ptr<platform::IGlobalHotKeys> m_Backend;
  QSocketNotifier* m_Notifier = nullptr;  // child
  bool m_UnavailableLogged = false;
};

class ZHotKeyMng : public QObject {
  Q_OBJECT
 public:
  // The installed one; aborts while none is.
  static ZHotKeyMng* GetInstance();

  // Relays every activation of `hotKeys`, which outlives it.
  explicit ZHotKeyMng(ZHotKey_Win& hotKeys);

  // Grabs the new combination first; only when it is granted does the old one
  // of the name end. Every other hot key keeps working either way.
  bool RegisterHotKey(const QString& name, uint32_t modifiers, uint32_t vk);
  void UnregisterHotKey(const QString& name);

 signals:
  void HotKeyActivated(QString name);

 public slots:
  void OnHotKey(QString name);

 private:
  ZHotKey_Win& m_HotKeys;
};

void InstallHotKeyWin(ZHotKey_Win* hotKeys);
void InstallHotKeyMng(ZHotKeyMng* manager);

// The hot-key service: ZHotKey_Win over `backend`, then the manager over it,
// each installed while this object lives; ended in reverse.
class InstalledHotKeys {
 public:
  explicit InstalledHotKeys(std::unique_ptr<platform::IGlobalHotKeys> backend)
      : m_HotKeys(std::move(backend)), m_Manager(m_HotKeys.Get()) {}

  ZHotKeyMng& Get() { return m_Manager.Get(); }

 private:
  ScopedService<ZHotKey_Win, &InstallHotKeyWin> m_HotKeys;
  ScopedService<ZHotKeyMng, &InstallHotKeyMng> m_Manager;
};

bool RegisterGlobalHotKey(const QString& name, uint32_t modifiers, uint32_t vk);
void UnregisterGlobalHotKey(const QString& name);

}  // namespace penpanel
