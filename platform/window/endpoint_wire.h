#pragma once
// The wire contract of window endpoints: any program (or test) that follows it
// can find and reach the suite's windows.
//
// Registry folder: <runtime>/windows/ (mode 0700). A published window with
// handle H has three files named by H as 16 lower-case hex digits:
//   H.wnd   its entry, a JSON object replaced whole on every change:
//             {"handle": H, "pid": <owner pid>, "class": "<class>", "title": "<title>",
//              "messageOnly": true|false, "props": {"<name>": <unsigned 64-bit value>, ...}}
//   H.lock  the owner holds an OFD write lock (F_OFD_SETLK) over the whole file
//           for the window's life. The window exists exactly while that lock
//           is held: the kernel drops it when the owner dies, however it dies.
//           Probe with F_OFD_GETLK, which takes and creates nothing.
//   H.sock  an AF_UNIX stream socket the owner listens on.
// The owner creates the lock first, then the socket, then the entry, and
// removes them in the reverse order.
//
// Requests, in native byte order, one after another on a connection:
//   RequestFrame, then cbData bytes (only for WM_COPYDATA sends).
//   The owner answers each with one ReplyFrame and keeps the connection for
//   the next; a sender sends its next request only after the answer. Either
//   side may close between requests (a sender that wants one request per
//   connection simply closes after the answer). Bytes beyond a request
//   before its answer are refused (kReplyRefused) and the connection closed.
//   An answer is never waited for: a sender whose answer cannot be written
//   at once (it stopped reading) is disconnected.
// The receiver takes the sender's uid and pid from SO_PEERCRED, refuses any
// peer whose uid is not its own, and never trusts a pid from the data; the
// sender likewise sends nothing to a listener of another uid.
// kind 1 (post) queues the message and answers at once; kind 2 (send) answers
// when the owner thread's procedure returned (or called ReplyMessage).
// For WM_COPYDATA the procedure gets lParam pointing at a CopyData with the
// bytes; for any other message lParam is passed as a plain value.

#include <cstdint>

namespace platform::window_detail {

inline constexpr uint32_t kFrameMagic = 0x444E5750;  // "PWND"
inline constexpr uint32_t kFramePost = 1;
inline constexpr uint32_t kFrameSend = 2;

inline constexpr uint32_t kReplyDelivered = 0;
inline constexpr uint32_t kReplyNoWindow = 1;
inline constexpr uint32_t kReplyRefused = 2;

struct RequestFrame {
  uint32_t magic;
  uint32_t kind;
  uint64_t target;
  uint32_t message;
  uint32_t cbData;
  uint64_t wParam;
  int64_t lParam;
  uint64_t dwData;
};
static_assert(sizeof(RequestFrame) == 48);

struct ReplyFrame {
  uint32_t magic;
  uint32_t status;
  int64_t result;
};
static_assert(sizeof(ReplyFrame) == 16);

}  // namespace platform::window_detail
