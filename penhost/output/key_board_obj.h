#pragma once
// ZKeyBoardObj: the driver's one keyboard injector. Remembers the keys and
// modifiers it holds so it never presses a held modifier twice and can
// release everything, and can defer a release by 200 ms so that a run of dial
// steps keeps its modifiers down.
//
// One injector lives for the whole process: a tablet that goes away must not
// free it under another tablet's read worker or its pending timer.
// m_Lock guards every member below it; SendInput runs under it so batches of
// two threads never interleave. OnTimer runs on the thread that called
// HoldKeys, while that thread pumps its messages.

#include <cstdint>
#include <mutex>
#include <set>
#include <vector>

#include "foundation/timer.h"
#include "platform/inject/input_events.h"

namespace platform {
class IInputInjector;
}

namespace penhost::output {

// Modifier mask bits.
inline constexpr uint16_t kModCtrl = 0x1;
inline constexpr uint16_t kModShift = 0x2;
inline constexpr uint16_t kModAlt = 0x4;
inline constexpr uint16_t kModWin = 0x8;

inline constexpr uint32_t kDeferredReleaseMs = 200;

class ZKeyBoardObj final : public foundation::ITimer {
 public:
  explicit ZKeyBoardObj(platform::IInputInjector& injector);
  ~ZKeyBoardObj() override;  // kills the timer and releases everything held
  ZKeyBoardObj(const ZKeyBoardObj&) = delete;
  ZKeyBoardObj& operator=(const ZKeyBoardObj&) = delete;

  // Presses (press true) or releases a combination in one SendInput call.
  // Code 0 in `keys` stands for no key.
  void SendKeys(uint16_t mask, const std::vector<uint8_t>& keys, bool press);
  // Schedules the release of a combination the caller pressed, 200 ms after
  // the last call; call on a thread that pumps its messages.
  void HoldKeys(uint16_t mask, const std::vector<uint8_t>& keys);
  void OnTimer(uint32_t id, uint32_t tickMs) override;
  // Key-up for every held key (ascending), then the held modifiers.
  void ReleaseAll();

  uint16_t HeldModifiers();
  std::set<uint8_t> HeldKeys();

 private:
  void AppendKey(std::vector<platform::Input>& out, uint8_t vk, uint32_t flags);
  void SendKeysLocked(uint16_t mask, const std::vector<uint8_t>& keys, bool press);

  platform::IInputInjector& m_Injector;
  std::mutex m_Lock;
  std::set<uint8_t> m_HeldKeys;
  uint16_t m_HeldMods = 0;
  uint16_t m_PendingMods = 0;
  std::set<uint8_t> m_PendingKeys;
  foundation::ZTimer m_Timer;
};

}  // namespace penhost::output
