#pragma once
// Global hot keys of a simulated desktop, driven by tests: another program's
// grabs are declared with HoldElsewhere, presses made with Press. Its event
// descriptor is readable while presses wait, like a display connection.

#include <map>
#include <set>
#include <utility>

#include "platform/hotkey/global_hot_keys.h"

namespace platform {

class SimHotKeys final : public IGlobalHotKeys {
 public:
  SimHotKeys();
  ~SimHotKeys() override;

  HotKeyStatus Register(uint32_t id, uint32_t modifiers, uint32_t vk) override;
  bool Unregister(uint32_t id) override;
  int EventFd() const override { return m_Fd; }
  std::vector<uint32_t> TakeActivations() override;
  std::string Unavailability() const override { return {}; }

  // Another program grabs (or lets go of) a combination.
  void HoldElsewhere(uint32_t modifiers, uint32_t vk);
  void ReleaseElsewhere(uint32_t modifiers, uint32_t vk);
  // The user presses a combination; true when one of our ids has it.
  bool Press(uint32_t modifiers, uint32_t vk);
  // The combination `id` holds; {0, 0} for none.
  std::pair<uint32_t, uint32_t> Combination(uint32_t id) const;

 private:
  using Combo = std::pair<uint32_t, uint32_t>;
  int m_Fd = -1;
  std::map<uint32_t, Combo> m_Grabs;
  std::set<Combo> m_Elsewhere;
  std::vector<uint32_t> m_Pending;
};

}  // namespace platform
