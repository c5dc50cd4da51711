// The Wintab server's speed: PushPacket to the packet in a real client's hands
// (wintab-probe in its own process: WT_PACKET notice, WTPacket request, reply
// section), and one WTPacketsGet taking 100 queued packets.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <thread>

#include "foundation/identity.h"
#include "foundation/json_util.h"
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
// handing Wintab requests to the server.
class ServerWindow {
 public:
  explicit ServerWindow(WinTab32Interface& server) : m_Server(server) {
    m_Thread = std::thread([this] {
      m_Wnd = platform::CreateWindow("PenhostBenchWnd", "", &Proc, this);
      platform::SetProp(m_Wnd, foundation::kPropPenhostAppWnd, foundation::kSuiteMarker);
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

bool QueueEmpty(WinTab32Interface& server, uint32_t pid) {
  std::lock_guard guard(server.Lock());
  CTXObj* ctx = server.FindContext(pid, 1);
  return ctx && ctx->m_Queue.empty();
}

void BM_PushToClientHands(benchmark::State& state) {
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
  std::sort(latencyUs.begin(), latencyUs.end());
  state.counters["packets"] = static_cast<double>(latencyUs.size());
  state.counters["median_us"] = latencyUs[latencyUs.size() / 2];
  state.counters["p99_us"] = latencyUs[latencyUs.size() * 99 / 100];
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
