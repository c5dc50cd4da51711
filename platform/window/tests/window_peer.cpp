// A second process for the endpoint tests.
//   window_peer serve <prop> <value>   publish a window with that property and
//       pump until it is closed; exits with the WM_CLOSE wParam. WM_COPYDATA is
//       answered with (sender pid << 32) | byte count, or -1 for another dwData.
//   window_peer hang <prop> <value>    publish such a window and never pump.
//   window_peer close <prop> <value> <code>   find the window by property and
//       post WM_CLOSE with <code>; exits 0 when posted.
//   window_peer copy <prop> <value> <wParam>   find the window by property and
//       send it 3 bytes of copied data with <wParam>; exits with the result
//       (1 when unanswered).
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/window/endpoint.h"
#include "platform/window/message_loop.h"
#include "platform/window/window.h"

using namespace platform;

namespace {

constexpr uint64_t kPeerCopyKind = 0x5045455255;
constexpr int kFindTimeoutMs = 10000;

int64_t PeerProc(WindowHandle hwnd, uint32_t msg, uint64_t wParam, int64_t lParam) {
  if (msg == WM_COPYDATA) {
    const auto* data = reinterpret_cast<const CopyData*>(lParam);
    if (data->dwData != kPeerCopyKind) return -1;
    return (static_cast<int64_t>(data->senderPid) << 32) | data->cbData;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

int Serve(const std::string& prop, uint64_t value, bool pump) {
  WindowHandle hwnd = CreateWindow("PeerWnd", "peer", &PeerProc, nullptr);
  if (!hwnd || !SetProp(hwnd, prop, value)) return 2;
  if (!pump) {
    for (;;) pause();
  }
  uint64_t code = 0;
  Msg msg;
  while (IsWindow(hwnd) && GetMessage(msg)) {
    if (msg.message == WM_CLOSE && msg.hwnd == hwnd) code = msg.wParam;
    DispatchMessage(msg);
  }
  return static_cast<int>(code);
}

WindowHandle Find(const std::string& prop, uint64_t value) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kFindTimeoutMs);
  WindowHandle hwnd = 0;
  while (!(hwnd = FindWindowByProp(prop, value)) && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return hwnd;
}

int Close(const std::string& prop, uint64_t value, uint64_t code) {
  const WindowHandle hwnd = Find(prop, value);
  return hwnd && PostMessage(hwnd, WM_CLOSE, code, 0) ? 0 : 1;
}

int Copy(const std::string& prop, uint64_t value, uint64_t wParam) {
  const uint8_t bytes[3] = {1, 2, 3};
  const auto result = SendCopyData(Find(prop, value), wParam, kPeerCopyKind, bytes, 5000);
  return result ? static_cast<int>(*result) : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  const std::string mode = argv[1];
  const uint64_t value = std::strtoull(argv[3], nullptr, 10);
  if (mode == "serve") return Serve(argv[2], value, true);
  if (mode == "hang") return Serve(argv[2], value, false);
  if (mode == "close" && argc >= 5) return Close(argv[2], value, std::strtoull(argv[4], nullptr, 10));
  if (mode == "copy" && argc >= 5) return Copy(argv[2], value, std::strtoull(argv[4], nullptr, 10));
  return 2;
}
