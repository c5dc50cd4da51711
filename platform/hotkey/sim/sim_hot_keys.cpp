#include "platform/hotkey/sim/sim_hot_keys.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace platform {

SimHotKeys::SimHotKeys() : m_Fd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

SimHotKeys::~SimHotKeys() {
  if (m_Fd >= 0) close(m_Fd);
}

HotKeyStatus SimHotKeys::Register(uint32_t id, uint32_t modifiers, uint32_t vk) {
  if (vk == 0 || vk > 0xFE) return HotKeyStatus::UnknownKey;
  const Combo wanted{modifiers & kHotKeyModifierMask, vk};
  if (m_Elsewhere.count(wanted)) return HotKeyStatus::Taken;
  for (const auto& [other, combo] : m_Grabs)
    if (other != id && combo == wanted) return HotKeyStatus::Taken;
  m_Grabs[id] = wanted;
  return HotKeyStatus::Ok;
}

bool SimHotKeys::Unregister(uint32_t id) { return m_Grabs.erase(id) > 0; }

std::vector<uint32_t> SimHotKeys::TakeActivations() {
  uint64_t count = 0;
  if (m_Fd >= 0) (void)!read(m_Fd, &count, sizeof count);
  std::vector<uint32_t> out;
  out.swap(m_Pending);
  return out;
}

void SimHotKeys::HoldElsewhere(uint32_t modifiers, uint32_t vk) { m_Elsewhere.insert({modifiers, vk}); }
void SimHotKeys::ReleaseElsewhere(uint32_t modifiers, uint32_t vk) { m_Elsewhere.erase({modifiers, vk}); }

bool SimHotKeys::Press(uint32_t modifiers, uint32_t vk) {
  const Combo pressed{modifiers & kHotKeyModifierMask, vk};
  for (const auto& [id, combo] : m_Grabs) {
    if (combo != pressed) continue;
    m_Pending.push_back(id);
    const uint64_t one = 1;
    if (m_Fd >= 0) (void)!write(m_Fd, &one, sizeof one);
    return true;
  }
  return false;
}

std::pair<uint32_t, uint32_t> SimHotKeys::Combination(uint32_t id) const {
  const auto it = m_Grabs.find(id);
  return it == m_Grabs.end() ? Combo{0, 0} : it->second;
}

}  // namespace platform
