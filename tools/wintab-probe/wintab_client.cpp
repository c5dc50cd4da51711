#include "tools/wintab-probe/wintab_client.h"

#include <chrono>

#include "foundation/identity.h"
#include "protocol/wintab_wire.h"
#include "platform/system/process.h"
#include "platform/window/endpoint.h"
#include "platform/window/message_loop.h"
#include "platform/window/window.h"

namespace wintab_client {
namespace {

constexpr const char* kNoticeWindowClass = "WintabProbeWnd";

}  // namespace

ZWintabClient::~ZWintabClient() {
  if (m_Wnd) platform::DestroyWindow(m_Wnd);
}

uint32_t ZWintabClient::Pid() const { return m_Pid ? m_Pid : platform::CurrentPid(); }

bool ZWintabClient::Connect(std::string& error) {
  m_Pid = platform::CurrentPid();
  // A Penhost found again may be a new one with a new reply section.
  m_Section.Close();
  m_SectionOpen = false;
  m_Penhost = platform::FindWindowByProp(foundation::kPropPenhostAppWnd, foundation::kSuiteMarker);
  if (!m_Penhost) {
    error = "no window with PenhostAppWnd";
    return false;
  }
  if (!m_Wnd) {
    m_Wnd = platform::CreateWindow(kNoticeWindowClass, "wintab-probe", &Proc, this, false);
    if (!m_Wnd) {
      error = "cannot create the notice window";
      return false;
    }
  }
  return true;
}

// Opened once per Penhost: its section lives as long as it does, and a
// request that finds no answer opens it again for the next one.
bool ZWintabClient::OpenSection() {
  if (m_SectionOpen) return true;
  m_Section.Close();
  int error = 0;
  m_SectionOpen = m_Section.Open(protocol::wintab::kReplySectionName, error) &&
                  m_Section.MapView(protocol::wintab::kReplySectionSize);
  return m_SectionOpen;
}

std::optional<Reply> ZWintabClient::Request(const std::vector<uint8_t>& record, bool readReply) {
  // The section holds one reply for every client: hold its lock from the
  // request until the reply is read. It appears with the first served request.
  const bool locked = readReply && OpenSection() && m_Section.Lock();
  Reply reply;
  auto result = platform::SendCopyData(m_Penhost, protocol::wintab::kWintabCopyDataParam, 0, record, kRequestTimeoutMs);
  if (result && readReply && (locked || OpenSection())) {
    reply.section.assign(m_Section.View(), m_Section.View() + protocol::wintab::kReplySectionSize);
  }
  if (locked) m_Section.Unlock();
  if (!result) {
    m_Section.Close();
    m_SectionOpen = false;
    return std::nullopt;
  }
  reply.result = *result;
  return reply;
}

std::vector<NoticeMsg> ZWintabClient::TakeNotices(uint32_t waitMs, size_t count) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  platform::Msg msg;
  for (;;) {
    while (platform::PeekMessage(msg, true)) platform::DispatchMessage(msg);
    if (m_Notices.size() >= count) break;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Blocks on the queue: the notice wakes this thread.
    if (left.count() <= 0 || !platform::GetMessageWithin(msg, static_cast<uint32_t>(left.count()))) break;
    platform::DispatchMessage(msg);
  }
  std::vector<NoticeMsg> out;
  out.swap(m_Notices);
  return out;
}

int64_t ZWintabClient::Proc(platform::WindowHandle hwnd, uint32_t msg, uint64_t wParam, int64_t lParam) {
  if (msg == platform::WM_NCCREATE) {
    platform::SetWindowUserData(hwnd, reinterpret_cast<platform::CreateStruct*>(lParam)->lpCreateParams);
  }
  auto* self = static_cast<ZWintabClient*>(platform::GetWindowUserData(hwnd));
  if (self && msg >= platform::WM_USER) {
    self->m_Notices.push_back({msg, wParam, lParam});
    return 0;
  }
  return platform::DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace wintab_client
