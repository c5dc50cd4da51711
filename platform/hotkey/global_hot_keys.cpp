#include "platform/hotkey/global_hot_keys.h"

#include <cstdlib>

namespace platform {
namespace {

class UnavailableHotKeys final : public IGlobalHotKeys {
 public:
  explicit UnavailableHotKeys(std::string why) : m_Why(std::move(why)) {}
  HotKeyStatus Register(uint32_t, uint32_t, uint32_t) override { return HotKeyStatus::Unavailable; }
  bool Unregister(uint32_t) override { return false; }
  int EventFd() const override { return -1; }
  std::vector<uint32_t> TakeActivations() override { return {}; }
  std::string Unavailability() const override { return m_Why; }

 private:
  std::string m_Why;
};

}  // namespace

std::unique_ptr<IGlobalHotKeys> CreateUnavailableHotKeys(std::string why) {
  return std::make_unique<UnavailableHotKeys>(std::move(why));
}

std::unique_ptr<IGlobalHotKeys> CreateGlobalHotKeys() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return CreateUnavailableHotKeys("no X11 display: global hot keys are unavailable");
  std::string why;
  if (auto x11 = CreateX11HotKeys(display, why)) return x11;
  return CreateUnavailableHotKeys(why + ": global hot keys are unavailable");
}

}  // namespace platform
