#pragma once
// ZWintabClient: a Wintab client of our own speaking Penhost's request
// protocol (protocol/wintab_wire.h): records as copied data to the
// window carrying "PenhostAppWnd", replies from the shared reply section
// (read under the section's slot lock), notices to a window of its own.
// Use it from one thread: the window and its notices belong to that thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/share_mem.h"
#include "platform/window/messages.h"

namespace wintab_client {

struct NoticeMsg {
  uint32_t msg = 0;
  uint64_t wParam = 0;
  int64_t lParam = 0;
};

struct Reply {
  int64_t result = 0;
  std::vector<uint8_t> section;  // the reply section after the request; empty when not read
};

inline constexpr uint32_t kRequestTimeoutMs = 5000;

class ZWintabClient {
 public:
  ZWintabClient() = default;
  ~ZWintabClient();
  ZWintabClient(const ZWintabClient&) = delete;
  ZWintabClient& operator=(const ZWintabClient&) = delete;

  // Finds Penhost's main window and creates the notice window. False with
  // `error` when Penhost is not there.
  bool Connect(std::string& error);
  // The record's hWnd field: the low half of the notice window's handle.
  uint32_t WindowField() const { return static_cast<uint32_t>(m_Wnd); }
  uint32_t Pid() const;

  // Sends one record; with `readReply`, also copies the reply section.
  // nullopt when Penhost did not answer.
  std::optional<Reply> Request(const std::vector<uint8_t>& record, bool readReply);

  // Handles the queue for up to `waitMs` or until `count` notices arrived
  // since the last call; returns them, oldest first.
  std::vector<NoticeMsg> TakeNotices(uint32_t waitMs, size_t count);

 private:
  static int64_t Proc(platform::WindowHandle hwnd, uint32_t msg, uint64_t wParam, int64_t lParam);
  bool OpenSection();

  uint32_t m_Pid = 0;
  platform::WindowHandle m_Penhost = 0;
  platform::WindowHandle m_Wnd = 0;
  foundation::ZShareMem m_Section;
  bool m_SectionOpen = false;
  std::vector<NoticeMsg> m_Notices;
};

}  // namespace wintab_client
