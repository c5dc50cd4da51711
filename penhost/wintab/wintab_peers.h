#pragma once
// IWintabPeers: what the Wintab server asks of the desktop about its clients —
// their executables, liveness and window captions, the virtual screen, the
// waits of the proximity rules, and the notices to their windows.
// ZWintabPeers is the real one.

#include <cstdint>
#include <memory>
#include <string>

#include "penhost/wintab/info_categories.h"
#include "platform/window/messages.h"

namespace platform {
class IDisplays;
}

namespace penhost::wintab {

class ZNoticeOutbox;

class IWintabPeers {
 public:
  virtual ~IWintabPeers() = default;
  virtual std::string ProcessImagePath(uint32_t pid) = 0;
  virtual bool IsProcessAlive(uint32_t pid) = 0;
  // The caption of a client's window; empty when it cannot be read.
  virtual std::string WindowText(platform::WindowHandle hwnd) = 0;
  virtual VirtualScreen GetVirtualScreen() = 0;
  virtual void SleepMs(uint32_t ms) = 0;
  // Notices never block the caller: they are delivered in order, later.
  // SendNotice is WT_CTXCLOSE, which the caller does not wait for either.
  virtual void PostNotice(platform::WindowHandle hwnd, uint32_t msg, uint64_t wParam, int64_t lParam) = 0;
  virtual void SendNotice(platform::WindowHandle hwnd, uint32_t msg, uint64_t wParam, int64_t lParam) = 0;
  // A request arrived from `pid`: notices to it are tried again.
  virtual void PeerSpoke(uint32_t pid) = 0;
  // The calling thread's notices from HoldNotices on are posted by it in
  // SendHeldNotices, which it calls holding no lock of the server.
  virtual void HoldNotices() {}
  virtual void SendHeldNotices() {}
};

class ZWintabPeers final : public IWintabPeers {
 public:
  explicit ZWintabPeers(platform::IDisplays& displays);
  ~ZWintabPeers() override;

  std::string ProcessImagePath(uint32_t pid) override;
  bool IsProcessAlive(uint32_t pid) override;
  std::string WindowText(platform::WindowHandle hwnd) override;
  VirtualScreen GetVirtualScreen() override;
  void SleepMs(uint32_t ms) override;
  void PostNotice(platform::WindowHandle hwnd, uint32_t msg, uint64_t wParam, int64_t lParam) override;
  void SendNotice(platform::WindowHandle hwnd, uint32_t msg, uint64_t wParam, int64_t lParam) override;
  void PeerSpoke(uint32_t pid) override;
  void HoldNotices() override;
  void SendHeldNotices() override;

 private:
  platform::IDisplays& m_Displays;
  std::unique_ptr<ZNoticeOutbox> m_Outbox;
};

// The bounding rectangle of the monitors; 0, 0, 0, 0 without any.
VirtualScreen VirtualScreenOf(platform::IDisplays& displays);

}  // namespace penhost::wintab
