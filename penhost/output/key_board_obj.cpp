/*
 * Turns key combinations into batches of key events and keeps a record of what is down. SendKeys
 * and OnTimer share SendKeysLocked, which expects m_Lock to be held already. HoldKeys only adds to
 * a pending set, which OnTimer later releases in one go, while ReleaseAll works from the held
 * record instead.
 */
#include "penhost/output/key_board_obj.h"

#include <span>

#include "penhost/output/key_names.h"
#include "platform/inject/input_injector.h"

namespace penhost::output {
namespace {

struct ModKey {
  uint16_t bit;
  uint8_t vk;
};
// Press order; releases walk it backwards.
constexpr ModKey kModKeys[] = {{kModCtrl, platform::VK_CONTROL},
                               {kModShift, platform::VK_SHIFT},
                               {kModAlt, platform::VK_MENU},
                               {kModWin, platform::VK_LWIN}};

}  // namespace

ZKeyBoardObj::ZKeyBoardObj(platform::IInputInjector& injector)
    : m_Injector(injector), m_Timer(this) {}

ZKeyBoardObj::~ZKeyBoardObj() {
  // The timer stops first so that no deferred release follows; ReleaseAll then lifts whatever is
  // still held.
  m_Timer.Stop();
  ReleaseAll();
}

void ZKeyBoardObj::AppendKey(std::vector<platform::Input>& out, uint8_t vk, uint32_t flags) {
  out.push_back(platform::Input::Key(vk, m_Injector.VkToScan(vk), flags, m_Injector.MessageExtraInfo()));
}

void ZKeyBoardObj::SendKeys(uint16_t mask, const std::vector<uint8_t>& keys, bool press) {
  std::lock_guard lock(m_Lock);
  SendKeysLocked(mask, keys, press);
}

void ZKeyBoardObj::SendKeysLocked(uint16_t mask, const std::vector<uint8_t>& keys, bool press) {
  std::vector<platform::Input> inputs;
  if (press) {
    // Only modifiers not yet down are pressed. With Ctrl held (0x1) and a mask of Ctrl+Shift
    // (0x3), fresh is 0x2, so just Shift goes down and m_HeldMods becomes 0x3.
    const uint16_t fresh = mask & ~m_HeldMods;
    for (const ModKey& m : kModKeys) {
      if (fresh & m.bit) AppendKey(inputs, m.vk, 0);
    }
    m_HeldMods |= fresh;
    for (uint8_t key : keys) {
      if (key == 0) continue;
      m_HeldKeys.insert(key);
      AppendKey(inputs, key, NeedsExtendedFlag(key));
    }
  } else {
    // Keys go up before their modifiers, the reverse of the press, so no key is left down without
    // its modifier.
    for (uint8_t key : keys) {
      if (key == 0) continue;
      m_HeldKeys.erase(key);
      AppendKey(inputs, key, NeedsExtendedFlag(key) | platform::KEYEVENTF_KEYUP);
    }
    for (auto it = std::rbegin(kModKeys); it != std::rend(kModKeys); ++it) {
      if (mask & it->bit) AppendKey(inputs, it->vk, platform::KEYEVENTF_KEYUP);
    }
    m_HeldMods &= static_cast<uint16_t>(~mask);
  }
  if (!inputs.empty()) m_Injector.SendInput(inputs);
}

void ZKeyBoardObj::HoldKeys(uint16_t mask, const std::vector<uint8_t>& keys) {
  std::lock_guard lock(m_Lock);
  // Calls within the delay add up: different combinations are merged and released together.
  m_PendingMods |= mask;
  m_PendingKeys.insert(keys.begin(), keys.end());
  m_Timer.Start(kDeferredReleaseMs);
}

void ZKeyBoardObj::OnTimer(uint32_t id, uint32_t /*tickMs*/) {
  std::lock_guard lock(m_Lock);
  if (id == 0 || id != m_Timer.GetId()) return;
  // Calls the Locked form because std::mutex is not recursive; SendKeys would lock it a second
  // time.
  SendKeysLocked(m_PendingMods, std::vector<uint8_t>(m_PendingKeys.begin(), m_PendingKeys.end()), false);
  m_PendingMods = 0;
  m_PendingKeys.clear();
  m_Timer.Stop();
}

void ZKeyBoardObj::ReleaseAll() {
  std::lock_guard lock(m_Lock);
  std::vector<platform::Input> inputs;
  for (uint8_t key : m_HeldKeys) AppendKey(inputs, key, NeedsExtendedFlag(key) | platform::KEYEVENTF_KEYUP);
  for (auto it = std::rbegin(kModKeys); it != std::rend(kModKeys); ++it) {
    if (m_HeldMods & it->bit) AppendKey(inputs, it->vk, platform::KEYEVENTF_KEYUP);
  }
  m_HeldKeys.clear();
  m_HeldMods = 0;
  if (!inputs.empty()) m_Injector.SendInput(inputs);
}

uint16_t ZKeyBoardObj::HeldModifiers() {
  std::lock_guard lock(m_Lock);
  return m_HeldMods;
}

std::set<uint8_t> ZKeyBoardObj::HeldKeys() {
  std::lock_guard lock(m_Lock);
  return m_HeldKeys;
}

}  // namespace penhost::output
