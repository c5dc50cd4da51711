// The Wintab server's speed: PushPacket to the packet in a real client's hands
// (wintab-probe in its own process: WT_PACKET notice, WTPacket request, reply
// section), and one WTPacketsGet taking 100 queued packets.
//
// Beside the first runs its floor, in the same run: the least the same hop
// can do between two processes on one persistent socket pair. The pushing
// thread writes the notice, the client process reads it and writes its
// request, a server thread reads that and writes the packet back, and the
// client takes the time it has the packet. Both are printed with the ratio.
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <thread>

#include "foundation/identity.h"
#include "foundation/json_helpers.h"
#include "penhost/wintab/wintab_interface.h"
#include "penhost/wintab/wintab_peers.h"
#include "platform/core/environment.h"
#include "platform/display/displays.h"
#include "platform/window/endpoint.h"
#include "platform/window/message_loop.h"
#include "platform/window/window.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace penhost::wintab;
constexpr int kLatencyPackets = 10000;
constexpr int kBatchPackets = 100;

int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Penhost's main window stand-in: a published window on its own thread
// whose Wintab requests the server answers on the socket's reader thread.
class ServerWindow {
 public:
  explicit ServerWindow(WinTab32Interface& server) : m_Server(server) {
    m_Thread = std::thread([this] {
      m_Wnd = platform::CreateWindow("PenhostBenchWnd", "", &Proc, this);
      platform::SetProp(m_Wnd, foundation::kPropPenhostAppWnd, foundation::kSuiteMarker);
      // As Penhost's: requests answered on the thread reading the socket.
      platform::SetCopyDataReader(m_Wnd, kWintabCopyDataParam,
                                  [this](const platform::CopyData& data) { return m_Server.OnCopyData(data); });
      m_Ready = true;
      platform::Msg msg;
      while (platform::IsWindow(m_Wnd) && platform::GetMessage(msg)) platform::DispatchMessage(msg);
    });
    while (!m_Ready) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ServerWindow() {
    platform::PostMessage(m_Wnd, platform::WM_CLOSE, 0, 0);
    m_Thread.join();
  }

 private:
  static int64_t Proc(platform::WindowHandle hwnd, uint32_t msg, uint64_t wParam, int64_t lParam) {
    if (msg == platform::WM_NCCREATE) {
      platform::SetWindowUserData(hwnd, reinterpret_cast<platform::CreateStruct*>(lParam)->lpCreateParams);
    }
    auto* self = static_cast<ServerWindow*>(platform::GetWindowUserData(hwnd));
    if (self && msg == platform::WM_COPYDATA && wParam == kWintabCopyDataParam) {
      return self->m_Server.OnCopyData(*reinterpret_cast<const platform::CopyData*>(lParam));
    }
    return platform::DefWindowProc(hwnd, msg, wParam, lParam);
  }

  WinTab32Interface& m_Server;
  platform::WindowHandle m_Wnd = 0;
  std::atomic<bool> m_Ready{false};
  std::thread m_Thread;
};

WintabSample Sample(int i) {
  WintabSample s;
  s.x = i % 65535;
  s.y = 100;
  s.inExtX = s.inExtY = 65535;
  s.pressure = 1000;
  return s;
}

// Looks without ever making the server wait for the lock: a busy server
// counts as not done yet.
bool QueueEmpty(WinTab32Interface& server, uint32_t pid) {
  std::unique_lock guard(server.Lock(), std::try_to_lock);
  if (!guard.owns_lock()) return false;
  CTXObj* ctx = server.FindContext(pid, 1);
  return ctx && ctx->m_Queue.empty();
}

struct Figures {
  double median = 0, p99 = 0;
};

Figures FiguresOf(std::vector<double> us) {
  if (us.empty()) return {};
  std::sort(us.begin(), us.end());
  return {us[us.size() / 2], us[us.size() * 99 / 100]};
}

// The whole of `size` bytes through `op` (read or write); false at an end or error.
template <typename Byte, typename Op>
bool Whole(Byte* data, size_t size, Op op) {
  while (size > 0) {
    const ssize_t n = op(data, size);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool ReadAll(int fd, void* data, size_t size) {
  return Whole(static_cast<uint8_t*>(data), size, [fd](uint8_t* p, size_t n) { return read(fd, p, n); });
}

bool WriteAll(int fd, const void* data, size_t size) {
  return Whole(static_cast<const uint8_t*>(data), size, [fd](const uint8_t* p, size_t n) { return write(fd, p, n); });
}

// The floor: notice, request and reply as plain records on one socket pair
// each way, a forked client and a server thread; nothing else.
Figures FloorPushToClientHands() {
  int notices[2], requests[2], times[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, notices) != 0 || socketpair(AF_UNIX, SOCK_STREAM, 0, requests) != 0 ||
      pipe(times) != 0)
    return {};
  const pid_t child = fork();
  if (child == 0) {
    // The client: each notice asks for its packet; the time it has it goes back at the end.
    std::vector<int64_t> got(kLatencyPackets + 1);
    for (int i = 0; i <= kLatencyPackets; ++i) {
      uint32_t serial = 0;
      WintabPacket packet{};
      if (!ReadAll(notices[1], &serial, sizeof serial) || !WriteAll(requests[0], &serial, sizeof serial) ||
          !ReadAll(requests[0], &packet, sizeof packet))
        _exit(1);
      got[i] = NowNs();
    }
    _exit(WriteAll(times[1], got.data(), got.size() * sizeof(int64_t)) ? 0 : 1);
  }
  std::atomic<int> served{-1};
  std::thread server([&] {
    for (int i = 0; i <= kLatencyPackets; ++i) {
      uint32_t serial = 0;
      if (!ReadAll(requests[1], &serial, sizeof serial)) return;
      WintabPacket packet{};
      packet.pkSerialNumber = serial;
      if (!WriteAll(requests[1], &packet, sizeof packet)) return;
      served.store(i);
    }
  });
  std::vector<int64_t> pushed(kLatencyPackets + 1);
  for (int i = 0; i <= kLatencyPackets; ++i) {
    pushed[i] = NowNs();
    const uint32_t serial = static_cast<uint32_t>(i);
    if (!WriteAll(notices[0], &serial, sizeof serial)) break;
    const int64_t limit = NowNs() + 5'000'000'000;
    while (served.load() < i && NowNs() < limit) std::this_thread::yield();
  }
  server.join();
  std::vector<int64_t> got(kLatencyPackets + 1);
  const bool read = ReadAll(times[0], got.data(), got.size() * sizeof(int64_t));
  waitpid(child, nullptr, 0);
  for (int fd : {notices[0], notices[1], requests[0], requests[1], times[0], times[1]}) close(fd);
  if (!read) return {};
  std::vector<double> us;
  for (int i = 1; i <= kLatencyPackets; ++i) us.push_back((got[i] - pushed[i]) / 1000.0);
  return FiguresOf(std::move(us));
}

void BM_PushToClientHands(benchmark::State& state) {
  const Figures floor = FloorPushToClientHands();
  testing_support::ScopedRuntimeDir runtime;
  testing_support::TempDir dir;
  auto displays = platform::CreateDisplays(platform::FromEnvironment());
  ZWintabPeers peers(*displays);
  WinTab32Interface server(peers);
  ServerWindow window(server);

  int fds[2];
  if (pipe(fds) != 0) return state.SkipWithError("pipe");
  const auto out = dir.path() / "probe.out";
  testing_support::ChildProcess probe(BENCH_BIN_DIR "/wintab-probe", {}, {}, out, fds[0]);
  close(fds[0]);
  const std::string script = "open 1 1\nfetch " + std::to_string(kLatencyPackets + 1) + " 120000 1\n";
  if (write(fds[1], script.data(), script.size()) != static_cast<ssize_t>(script.size())) return state.SkipWithError("write");
  const uint32_t pid = static_cast<uint32_t>(probe.pid());
  if (!testing_support::WaitUntil([&] { return server.FindContext(pid, 1) != nullptr; }, 10000)) {
    close(fds[1]);
    return state.SkipWithError("wintab-probe opened no context");
  }

  std::vector<int64_t> pushed(kLatencyPackets + 1);
  for (auto _ : state) {
    for (int i = 0; i <= kLatencyPackets; ++i) {
      pushed[i] = NowNs();
      server.PushPacket(pid, Sample(i));
      const int64_t limit = NowNs() + 5'000'000'000;
      while (!QueueEmpty(server, pid) && NowNs() < limit) std::this_thread::yield();
    }
  }
  close(fds[1]);
  probe.WaitExit(10000);

  std::vector<double> latencyUs;
  std::ifstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    Json::Value v;
    if (!foundation::json::Parse(line, v) || !v.isMember("serial")) continue;
    const uint64_t serial = v["serial"].asUInt64();
    if (serial == 0 || serial > static_cast<uint64_t>(kLatencyPackets)) continue;  // the first primes the context
    latencyUs.push_back((v["ns"].asInt64() - pushed[serial]) / 1000.0);
  }
  if (latencyUs.empty()) return state.SkipWithError("no packet reached the client");
  const Figures got = FiguresOf(latencyUs);
  state.counters["packets"] = static_cast<double>(latencyUs.size());
  state.counters["median_us"] = got.median;
  state.counters["p99_us"] = got.p99;
  state.counters["floor_median_us"] = floor.median;
  state.counters["floor_p99_us"] = floor.p99;
  state.counters["ratio_median"] = floor.median > 0 ? got.median / floor.median : 0;
  state.counters["ratio_p99"] = floor.p99 > 0 ? got.p99 / floor.p99 : 0;
  std::printf("push to client hands over %zu packets: median %.0f us, p99 %.0f us; floor median %.0f us, "
              "p99 %.0f us; ratio %.1fx / %.1fx\n",
              latencyUs.size(), got.median, got.p99, floor.median, floor.p99,
              floor.median > 0 ? got.median / floor.median : 0, floor.p99 > 0 ? got.p99 / floor.p99 : 0);
}
BENCHMARK(BM_PushToClientHands)->Iterations(1)->Unit(benchmark::kMillisecond);

// No windows, no sleeps: the request itself.
class QuietPeers final : public IWintabPeers {
 public:
  std::string ProcessImagePath(uint32_t) override { return "/usr/bin/paint"; }
  bool IsProcessAlive(uint32_t) override { return true; }
  std::string WindowText(platform::WindowHandle) override { return {}; }
  VirtualScreen GetVirtualScreen() override { return {0, 0, 1920, 1080}; }
  void SleepMs(uint32_t) override {}
  void PostNotice(platform::WindowHandle, uint32_t, uint64_t, int64_t) override {}
  void SendNotice(platform::WindowHandle, uint32_t, uint64_t, int64_t) override {}
  void PeerSpoke(uint32_t) override {}
};

void BM_Fetch100Packets(benchmark::State& state) {
  testing_support::ScopedRuntimeDir runtime;
  QuietPeers peers;
  WinTab32Interface server(peers);
  constexpr uint32_t kPid = 77;
  OpenRecord open{};
  open.hdr = {REQ_WTOpenW, kPid};
  open.LogCtx.lcOutExtX = 1920;
  open.LogCtx.lcOutExtY = 1080;
  open.bEnable = 1;
  open.hCtx = 1;
  server.OnCopyData({0, sizeof open, &open, kPid});
  PacketsRecord get{{REQ_WTPacketsGet, kPid}, 1, kBatchPackets, 0, 0, 0, 0};
  const platform::CopyData request{0, sizeof get, &get, kPid};
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < kBatchPackets; ++i) server.PushPacket(kPid, Sample(i));
    state.ResumeTiming();
    benchmark::DoNotOptimize(server.OnCopyData(request));
  }
}
BENCHMARK(BM_Fetch100Packets)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
