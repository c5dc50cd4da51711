/*
 * Checks how windows are found, reached and lost, inside one process and between two. The pure
 * parts (request reader, message registration, entry encoding) are called directly. The
 * cross-process tests start window_peer, wait until its property can be found, and then use the
 * handle that search returned. Tests with windows declare their ScopedRuntimeDir first, so it is
 * destroyed after the windows and peers that depend on it.
 */
#include "platform/window/endpoint.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/environment.h"
#include "platform/window/endpoint_files.h"
#include "platform/window/endpoint_wire.h"
#include "platform/window/message_loop.h"
#include "platform/window/request_reader.h"
#include "platform/window/tests/recording_window.h"
#include "platform/window/window.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

using testing::RecordingWindow;
using testing_support::ChildProcess;
using testing_support::WaitUntil;

constexpr uint64_t kPeerCopyKind = 0x5045455255;  // what window_peer accepts
// An upper limit for a peer to start or to exit; the waits end as soon as the condition holds.
constexpr int kStartLimitMs = 10000;

std::filesystem::path PeerPath() { return ExecutableDir() / "window_peer"; }

// Finding the property doubles as the start signal: the peer has created its window and set the
// property by then. Returns 0 when the limit passes, so callers check the handle before using it.
WindowHandle WaitForProp(const std::string& name, uint64_t value) {
  WindowHandle found = 0;
  WaitUntil([&] { return (found = FindWindowByProp(name, value)) != 0; }, kStartLimitMs);
  return found;
}

// A request is assembled from pieces of any size; what is not a request for
// this window is refused once its frame is whole.
TEST(Endpoint, RequestReaderAssemblesPiecesAndRefusesBadFrames) {
  using window_detail::RequestFrame;
  using window_detail::RequestReader;
  constexpr WindowHandle kTarget = 0x1234'00000001;
  // Builds a valid WM_COPYDATA send with 3 data bytes and lets the case change it, so a refusal
  // comes from the edited field and not from the rest of the frame.
  const auto frame = [](auto edit) {
    RequestFrame f{window_detail::kFrameMagic, window_detail::kFrameSend, kTarget, WM_COPYDATA, 3, 1, 2, 7};
    edit(f);
    return f;
  };
  struct Case {
    const char* name;
    RequestFrame frame;
    RequestReader::State want;
  };
  const Case cases[] = {
      {"copied data", frame([](RequestFrame&) {}), RequestReader::State::kComplete},
      {"post without data", frame([](RequestFrame& f) { f.kind = window_detail::kFramePost, f.cbData = 0; }),
       RequestReader::State::kComplete},
      {"bad magic", frame([](RequestFrame& f) { f.magic = 1; }), RequestReader::State::kInvalid},
      {"another window", frame([](RequestFrame& f) { f.target = 9; }), RequestReader::State::kInvalid},
      {"unknown kind", frame([](RequestFrame& f) { f.kind = 7; }), RequestReader::State::kInvalid},
      {"data with a post", frame([](RequestFrame& f) { f.kind = window_detail::kFramePost; }),
       RequestReader::State::kInvalid},
      {"data past the limit", frame([](RequestFrame& f) { f.cbData = kMaxCopyDataBytes + 1; }),
       RequestReader::State::kInvalid},
  };
  for (const Case& c : cases) {
    // The outcome must not depend on how the bytes are cut. A piece that reaches past the end of
    // the frame makes Feed go on to the data within the same call.
    for (size_t piece : {size_t{1}, size_t{5}, size_t{100}}) {
      SCOPED_TRACE(std::string(c.name) + " in pieces of " + std::to_string(piece));
      std::vector<uint8_t> bytes(sizeof(RequestFrame));
      std::memcpy(bytes.data(), &c.frame, sizeof(RequestFrame));
      for (uint8_t b : {'a', 'b', 'c', 'x'}) bytes.push_back(b);  // one byte more than announced
      RequestReader reader(kTarget);
      size_t at = 0;
      // Advances by what Feed used, not by what was offered. The state check is needed because a
      // finished reader uses 0 bytes, and the loop would otherwise never end.
      while (at < bytes.size() && reader.Get() == RequestReader::State::kNeedMore) {
        const size_t n = std::min(piece, bytes.size() - at);
        at += reader.Feed(bytes.data() + at, n);
      }
      EXPECT_EQ(reader.Get(), c.want);
      if (c.want == RequestReader::State::kComplete) {
        EXPECT_EQ(reader.Bytes(), std::vector<uint8_t>(bytes.begin() + sizeof(RequestFrame),
                                                       bytes.begin() + sizeof(RequestFrame) + c.frame.cbData));
        // The extra 'x' must stay unused: with 3 bytes announced, reading stops at the frame size
        // plus 3. For the post without data it stops right at the frame size.
        EXPECT_EQ(at, sizeof(RequestFrame) + c.frame.cbData);
      }
    }
  }
}

TEST(Endpoint, RegisteredMessagesAreStableAndInRange) {
  const uint32_t a = RegisterWindowMessage("PAD_MOUSE_EVENT");
  // Names differing only in ASCII case must give the same number.
  EXPECT_EQ(a, RegisterWindowMessage("pad_mouse_event"));
  EXPECT_GE(a, kRegisteredMessageFirst);
  EXPECT_LE(a, kRegisteredMessageLast);
  EXPECT_NE(a, RegisterWindowMessage("PAD_MOUSE_EVENT2"));
}

TEST(Endpoint, EntryRoundTripsAndRejectsWrongTypes) {
  window_detail::EntryInfo info;
  info.handle = 0x0000123400000007ull;
  info.pid = 0x1234;
  info.className = "wndClsMsgPumpWnd";
  info.title = "标题";
  info.messageOnly = false;
  // The all-ones value checks that properties keep all 64 bits; passing through a double would
  // round it.
  info.props = {{"PenhostAppWnd", 0x4E525631}, {"big", ~0ull}};
  auto back = window_detail::DecodeEntry(window_detail::EncodeEntry(info));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->handle, info.handle);
  EXPECT_EQ(back->className, info.className);
  EXPECT_EQ(back->title, info.title);
  EXPECT_FALSE(back->messageOnly);
  EXPECT_EQ(back->props, info.props);
  // In turn: empty text, an array instead of an object, a string handle, a numeric class, 1 in
  // place of a boolean, and an array in place of the props object. The last two carry every field,
  // so the wrong type alone must make them fail.
  for (const char* bad : {"", "[]", "{\"handle\": \"7\"}", "{\"handle\": 7, \"pid\": 1, \"class\": 3}",
                          "{\"handle\":7,\"pid\":1,\"class\":\"c\",\"title\":\"t\",\"messageOnly\":1,\"props\":{}}",
                          "{\"handle\":7,\"pid\":1,\"class\":\"c\",\"title\":\"t\",\"messageOnly\":true,\"props\":[]}"}) {
    EXPECT_FALSE(window_detail::DecodeEntry(bad)) << bad;
  }
}

TEST(Endpoint, LocalSearchPrefersMessageOnlyWindowsAndTopLevelForClassTitle) {
  testing_support::ScopedRuntimeDir runtime;
  RecordingWindow topLevel("TopCls", false);
  RecordingWindow messageOnly("MsgCls", true);
  RecordingWindow unpublished;
  ASSERT_TRUE(SetProp(topLevel.hwnd(), "Mark", 5));
  ASSERT_TRUE(SetProp(messageOnly.hwnd(), "Mark", 5));
  ASSERT_TRUE(SetProp(unpublished.hwnd(), "Other", 9));
  // Both windows carry Mark = 5 and the top-level one was created first, so this result shows the
  // preference and not the creation order.
  EXPECT_EQ(FindWindowByProp("Mark", 5), messageOnly.hwnd());
  // Found although it has no entry file, as checked below: the search by property also covers
  // unpublished windows of this process.
  EXPECT_EQ(FindWindowByProp("Other", 9), unpublished.hwnd());
  EXPECT_EQ(FindWindowByProp("Mark", 6), 0u);
  EXPECT_EQ(FindWindow(std::string("TopCls"), std::nullopt), topLevel.hwnd());
  EXPECT_EQ(FindWindow(std::string("MsgCls"), std::nullopt), 0u);  // message-only: not top-level
  EXPECT_EQ(GetProp(messageOnly.hwnd(), "Mark"), std::optional<uint64_t>(5));
  // Published windows leave their entry, lock and socket; others have none.
  const auto dir = RuntimeSubDir("windows");
  EXPECT_TRUE(std::filesystem::exists(window_detail::EntryPath(dir, messageOnly.hwnd(), ".wnd")));
  EXPECT_FALSE(std::filesystem::exists(window_detail::EntryPath(dir, unpublished.hwnd(), ".wnd")));
  // Kept aside because the file names are built from the handle and are still needed once the
  // window is gone.
  const WindowHandle gone = messageOnly.hwnd();
  DestroyWindow(gone);
  EXPECT_FALSE(std::filesystem::exists(window_detail::EntryPath(dir, gone, ".wnd")));
  EXPECT_FALSE(std::filesystem::exists(window_detail::EntryPath(dir, gone, ".sock")));
  // With the preferred window destroyed, the same search falls back to the top-level one.
  EXPECT_EQ(FindWindowByProp("Mark", 5), topLevel.hwnd());
}

TEST(Endpoint, CopiedDataWithinOneProcessCarriesBytesAndOwnPid) {
  testing_support::ScopedRuntimeDir runtime;
  std::string seen;
  uint32_t sender = 0;
  RecordingWindow window("Cls", true, [&](uint32_t msg, uint64_t wParam, int64_t lParam) -> std::optional<int64_t> {
    if (msg != WM_COPYDATA) return std::nullopt;
    const auto* data = reinterpret_cast<const CopyData*>(lParam);
    // Copied out here because the CopyData and its bytes are valid only during the call.
    seen.assign(static_cast<const char*>(data->lpData), data->cbData);
    sender = data->senderPid;
    return static_cast<int64_t>(wParam + data->dwData);
  });
  const std::string text = "{\"cmd\":0}";
  auto result = SendCopyData(window.hwnd(), 32, 100,
                             std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), 1000);
  // 32 + 100 = 132 shows that wParam and dwData both arrived and that the procedure's result came
  // back.
  EXPECT_EQ(result, std::optional<int64_t>(132));
  EXPECT_EQ(seen, text);
  EXPECT_EQ(sender, static_cast<uint32_t>(getpid()));
}

TEST(Endpoint, AnotherProcessFindsSendsToAndClosesAPublishedWindow) {
  testing_support::ScopedRuntimeDir runtime;
  ChildProcess peer(PeerPath(), {"serve", "PeerMark", "77"});
  ASSERT_TRUE(peer.Started());
  const WindowHandle hwnd = WaitForProp("PeerMark", 77);
  ASSERT_NE(hwnd, 0u);
  // The high half of a handle is the owner's pid, so this ties the found window to the started
  // peer.
  EXPECT_EQ(hwnd >> 32, static_cast<uint64_t>(peer.pid()));
  EXPECT_TRUE(IsWindow(hwnd));
  EXPECT_EQ(GetProp(hwnd, "PeerMark"), std::optional<uint64_t>(77));
  EXPECT_EQ(FindWindow(std::string("PeerWnd"), std::string("peer")), 0u);  // message-only

  std::vector<uint8_t> bytes(100000, 0x5A);
  auto result = SendCopyData(hwnd, 0, kPeerCopyKind, bytes, 5000);
  ASSERT_TRUE(result);
  // The peer packs the sender pid it saw into the high half of its answer and the byte count into
  // the low half. A sender with pid 1234 would get 1234 * 2^32 + 100000.
  EXPECT_EQ(*result >> 32, getpid());  // the kernel's word, not the data's
  EXPECT_EQ(*result & 0xFFFFFFFF, 100000);
  // An unknown kind is still answered, with -1; nullopt would mean that no answer came.
  EXPECT_EQ(SendCopyData(hwnd, 0, kPeerCopyKind + 1, {}, 5000), std::optional<int64_t>(-1));

  ASSERT_TRUE(PostMessage(hwnd, WM_CLOSE, 7, 0));
  // The peer exits with the wParam of the WM_CLOSE, so code 7 proves that the posted message
  // arrived with its parameter.
  EXPECT_EQ(peer.WaitExit(kStartLimitMs), std::optional<int>(7));
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(FindWindowByProp("PeerMark", 77), 0u);
}

// Copied data of the reader's kind is answered on the thread reading the
// socket, with the owner thread not pumping; another kind, and every kind
// once the reader is cleared, goes to the procedure.
TEST(Endpoint, CopiedDataAnsweredByItsReaderWithoutTheOwnerThread) {
  testing_support::ScopedRuntimeDir runtime;
  RecordingWindow window("ReaderWnd", true, [](uint32_t msg, uint64_t, int64_t lParam) -> std::optional<int64_t> {
    if (msg != WM_COPYDATA) return std::nullopt;
    // The procedure answers from 60 and the reader from 40, so the peer's exit code tells which of
    // them ran. For the peer's 3 bytes that is 63 or 43.
    return 60 + reinterpret_cast<const CopyData*>(lParam)->cbData;
  });
  ASSERT_TRUE(SetProp(window.hwnd(), "ReaderMark", 1));
  // Atomic because the reader writes these from another thread than the one checking them.
  std::atomic<uint32_t> sender{0};
  std::atomic<bool> onOwner{false};
  const std::thread::id owner = std::this_thread::get_id();
  ASSERT_TRUE(SetCopyDataReader(window.hwnd(), 32, [&](const CopyData& data) -> int64_t {
    sender = data.senderPid;
    onOwner = std::this_thread::get_id() == owner;
    return data.dwData == kPeerCopyKind ? 40 + data.cbData : -1;
  }));
  ChildProcess unpumped(PeerPath(), {"copy", "ReaderMark", "1", "32"});
  // WaitExit dispatches no messages here, so the procedure cannot answer. 40 + 3 = 43 must come
  // from the reader.
  EXPECT_EQ(unpumped.WaitExit(kStartLimitMs), std::optional<int>(43));
  EXPECT_EQ(sender, static_cast<uint32_t>(unpumped.pid()));
  EXPECT_FALSE(onOwner);
  EXPECT_EQ(window.Count(WM_COPYDATA), 0u);

  // Alternates between emptying this thread's queue and a zero-length exit check. Blocking in
  // WaitExit instead would leave the peer waiting for a procedure that never gets to run. Gives
  // nullopt when the peer has not exited within the limit.
  const auto pumpedExit = [](ChildProcess& peer) {
    std::optional<int> code;
    WaitUntil([&] {
      Msg msg;
      while (PeekMessage(msg, true)) DispatchMessage(msg);
      return (code = peer.WaitExit(0)).has_value();
    }, kStartLimitMs);
    return code;
  };
  ChildProcess otherKind(PeerPath(), {"copy", "ReaderMark", "1", "33"});
  EXPECT_EQ(pumpedExit(otherKind), std::optional<int>(63));
  // A null reader clears the registration, so the arguments that gave 43 before now give 60 + 3 =
  // 63.
  ASSERT_TRUE(SetCopyDataReader(window.hwnd(), 32, nullptr));
  ChildProcess cleared(PeerPath(), {"copy", "ReaderMark", "1", "32"});
  EXPECT_EQ(pumpedExit(cleared), std::optional<int>(63));
  // Counts the otherKind and cleared sends; the first peer's send never reached the procedure.
  EXPECT_EQ(window.Count(WM_COPYDATA), 2u);
  // Starts as true so that only the call's own result can make the check below pass.
  bool fromAnotherThread = true;
  std::thread([&] { fromAnotherThread = SetCopyDataReader(window.hwnd(), 32, nullptr); }).join();
  EXPECT_FALSE(fromAnotherThread);  // the owner thread's call only
}

TEST(Endpoint, AKilledOwnerTakesItsWindowAlong) {
  testing_support::ScopedRuntimeDir runtime;
  ChildProcess peer(PeerPath(), {"hang", "KillMark", "1"});
  const WindowHandle hwnd = WaitForProp("KillMark", 1);
  ASSERT_NE(hwnd, 0u);
  // SIGKILL cannot be caught, so the peer gets no chance to remove its window or its files.
  // Lookups must notice by themselves that the owner is gone.
  peer.Kill(SIGKILL);
  // The kill takes effect asynchronously; the checks below are meaningful only once the process
  // has ended.
  ASSERT_TRUE(peer.WaitExit(kStartLimitMs));
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(FindWindowByProp("KillMark", 1), 0u);
  EXPECT_FALSE(PostMessage(hwnd, WM_CLOSE, 0, 0));
  EXPECT_EQ(SendCopyData(hwnd, 0, kPeerCopyKind, {}, 1000), std::nullopt);
}

TEST(Endpoint, AReceiverThatNeverPumpsCostsTheSenderOnlyTheTimeOut) {
  testing_support::ScopedRuntimeDir runtime;
  ChildProcess peer(PeerPath(), {"hang", "HangMark", "2"});
  const WindowHandle hwnd = WaitForProp("HangMark", 2);
  ASSERT_NE(hwnd, 0u);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(SendCopyData(hwnd, 0, kPeerCopyKind, {}, 200), std::nullopt);
  // Far above the 200 ms time-out to allow for a slow machine; it only rules out a sender that
  // stays stuck.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  // Posting still works: it only needs the owner process's listener.
  EXPECT_TRUE(PostMessage(hwnd, WM_USER, 0, 0));
}

// A connection serves one request after another; bytes sent out of turn
// end it with a refusal. Callers keep one connection per window.
TEST(Endpoint, AConnectionCarriesRequestAfterRequest) {
  testing_support::ScopedRuntimeDir runtime;
  ChildProcess peer(PeerPath(), {"serve", "KeepMark", "5"});
  const WindowHandle hwnd = WaitForProp("KeepMark", 5);
  ASSERT_NE(hwnd, 0u);
  // A raw socket gives the test control over exactly which bytes go out and when, which the
  // library's own calls would hide.
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string path = window_detail::EntryPath(window_detail::WindowsDir(), hwnd, ".sock").string();
  // Copying at most size - 1 bytes keeps the terminating zero from the initialiser.
  std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  using window_detail::ReplyFrame;
  using window_detail::RequestFrame;
  const RequestFrame post{window_detail::kFrameMagic, window_detail::kFramePost, hwnd, WM_USER, 0, 0, 0, 0};
  const RequestFrame send{window_detail::kFrameMagic, window_detail::kFrameSend, hwnd, WM_COPYDATA, 0, 0, 0,
                          kPeerCopyKind};
  // Mixes both kinds on one connection. Each reply is read before the next request is written,
  // which is the turn-taking the endpoint demands.
  for (const RequestFrame& request : {post, send, post, send}) {
    ASSERT_EQ(write(fd, &request, sizeof request), static_cast<ssize_t>(sizeof request));
    ReplyFrame reply{};
    ASSERT_EQ(read(fd, &reply, sizeof reply), static_cast<ssize_t>(sizeof reply));
    EXPECT_EQ(reply.status, window_detail::kReplyDelivered);
  }
  // A request with bytes behind it before its answer.
  RequestFrame twice[2] = {post, post};
  // Both frames go out in one write, so the second is already behind the first when the endpoint
  // reads it.
  ASSERT_EQ(write(fd, twice, sizeof twice), static_cast<ssize_t>(sizeof twice));
  ReplyFrame reply{};
  ASSERT_EQ(read(fd, &reply, sizeof reply), static_cast<ssize_t>(sizeof reply));
  EXPECT_EQ(reply.status, window_detail::kReplyRefused);
  char byte = 0;
  // A read of 0 means end of stream: after the refusal the endpoint closed the connection.
  EXPECT_EQ(read(fd, &byte, 1), 0);
  close(fd);

  // The library's own calls, many in a row, and again after the owner went and came back.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(SendCopyData(hwnd, 0, kPeerCopyKind, {}, 5000)) << i;
  ASSERT_TRUE(PostMessage(hwnd, WM_CLOSE, 0, 0));
  ASSERT_TRUE(peer.WaitExit(kStartLimitMs));
  // The calls above may have left a kept connection to the old owner; it must not make a send to a
  // dead window look answered.
  EXPECT_EQ(SendCopyData(hwnd, 0, kPeerCopyKind, {}, 1000), std::nullopt);
  // The new mark value 6 keeps the search from matching the earlier window. The handle differs as
  // well, since it contains the new process's pid.
  ChildProcess again(PeerPath(), {"serve", "KeepMark", "6"});
  const WindowHandle next = WaitForProp("KeepMark", 6);
  ASSERT_NE(next, 0u);
  EXPECT_TRUE(SendCopyData(next, 0, kPeerCopyKind, {}, 5000));
  ASSERT_TRUE(PostMessage(next, WM_CLOSE, 0, 0));
  EXPECT_TRUE(again.WaitExit(kStartLimitMs));
}

}  // namespace
}  // namespace platform
