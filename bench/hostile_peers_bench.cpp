// Penhost's pen output and Wintab answers beside peers that do not play
// along: a published Wintab monitor that never answers (every served request
// and every proximity change is traced to it) and 30 clients of Penhost's
// window that never read their answers (each connects anew once closed).
//
// The real penhost with mail-peer as Penpanel and tablet-sim as the tablet,
// in a private runtime and simulation folder; this process is the Wintab
// client, the monitor and the 30 clients. Two runs: quiet (no such peers)
// and hostile. In each, a thread asks WTInfoW(1, 4) over and over while
// 200 pen reports go one at a time, each timed from just before its command
// is written to tablet-sim to its pointer record in injected.jsonl (both
// CLOCK_MONOTONIC); a Wintab request is timed from send to answer. Printed
// per run: median, p99 and largest of both, and what never came (a report
// without a record within 5 s, a request without an answer within 5 s).
// Target: the hostile run's figures within a few milliseconds of the quiet
// run's.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/identity.h"
#include "foundation/json_helpers.h"
#include "foundation/local_mail.h"
#include "platform/system/process.h"
#include "platform/window/endpoint.h"
#include "protocol/wintab_wire.h"
#include "tests/e2e/hostile_peers.h"
#include "tests/e2e/injected_log.h"
#include "tests/e2e/mail_peer_process.h"
#include "tests/e2e/program_folder.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tools/tablet-sim/tests/tablet_sim_process.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testing_support::WaitUntil;

constexpr int kReports = 200;
constexpr int kClients = 30;
constexpr int kLimitMs = 5000;
constexpr int kStartLimitMs = 30000;
constexpr uint32_t kRequestTimeoutMs = 5000;
constexpr const char* kEKeySetting = R"({"NORVI_DEV07": {"TabFuncOpts": 1, "KeyCfgGroupNum": 0}})";

int64_t NowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

struct Figures {
  std::vector<double> ms;
  int lost = 0;
  double At(double q) const { return ms.empty() ? 0.0 : ms[size_t(q * double(ms.size() - 1))]; }
  void Print(const char* what) {
    std::sort(ms.begin(), ms.end());
    std::printf("  %-16s median %8.2f ms  p99 %8.2f ms  largest %8.2f ms  (%zu timed, %d never came)\n", what,
                At(0.5), At(0.99), ms.empty() ? 0.0 : ms.back(), ms.size(), lost);
  }
};

class HostileWorld {
 public:
  explicit HostileWorld(bool hostile) : m_Hostile(hostile) {}
  ~HostileWorld() {
    m_Clients.clear();
    if (m_Penhost && m_Penhost->Running()) {
      m_Peer->Send(e2e::kPenhostMail, R"({"cmd":21})");
      m_Penhost->WaitExit(10000);
    }
  }

  bool Start(std::string& error) {
    e2e::WriteSimDesktop(m_SimDir);
    m_Peer = std::make_unique<e2e::MailPeerProcess>(e2e::kPenpanelMail, m_Dir.path() / "peer.out");
    m_Sim = std::make_unique<testing_support::TabletSimProcess>(m_SimDir);
    if (!m_Peer->Started() || !m_Sim->Started() || !m_Sim->Command("plug t1 NORVI_DEV07"))
      return Fail(error, "mail-peer or tablet-sim did not start");
    // Penhost looks for the monitor as it starts.
    if (m_Hostile) m_Monitor = std::make_unique<e2e::SilentMonitor>();
    const fs::path cfg = m_Dir.path() / "EKeySetting.dt";
    std::ofstream(cfg) << kEKeySetting;
    m_Penhost = std::make_unique<testing_support::ChildProcess>(
        m_Programs.Program("penhost"), std::vector<std::string>{R"({"Brand":"NORVI"})"},
        std::vector<std::string>{"PENSUITE_SIM_DIR=" + m_SimDir.string()});
    if (!WaitUntil([] { return foundation::ZLocalMail::IsMailExist(e2e::kPenhostMail); }, kStartLimitMs))
      return Fail(error, "penhost did not open its mailbox");
    m_Peer->Send(e2e::kPenhostMail, e2e::KeyConfigCommand(cfg, e2e::kPenpanelMail));
    if (!e2e::PenUntil(*m_Sim, m_SimDir, "pointer", kStartLimitMs)) return Fail(error, "penhost reads no report");
    m_Window = platform::FindWindowByProp(foundation::kPropPenhostAppWnd, foundation::kSuiteMarker);
    if (!m_Window) return Fail(error, "penhost's window is not published");
    if (m_Hostile) {
      for (int i = 0; i < kClients; ++i)
        m_Clients.push_back(
            std::make_unique<e2e::NonReadingClient>(e2e::WindowSocket(m_Runtime.path(), m_Window), m_Window, true));
    }
    return true;
  }

  // One WTInfoW(1, 4) request from this process; its time, or -1.
  double WintabRequestMs() {
    protocol::wintab::InfoRecord record{{protocol::wintab::REQ_WTInfoW, platform::CurrentPid()}, 1, 4, 0, 0};
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    const auto start = Clock::now();
    const auto result = platform::SendCopyData(m_Window, protocol::wintab::kWintabCopyDataParam, 0,
                                               std::vector<uint8_t>(bytes, bytes + sizeof record), kRequestTimeoutMs);
    if (!result || *result != protocol::wintab::REQ_WTInfoW) return -1;
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }

  // One report at its own place, and the time to its pointer record, or -1.
  double ReportMs(int n) {
    const size_t before = e2e::Injected(m_SimDir, "pointer").size();
    const int64_t sent = NowUs();
    m_Sim->Send("pen t1 x=" + std::to_string(4000 + 150 * n) + " y=" + std::to_string(4000 + 90 * n) + " p=3000");
    std::vector<Json::Value> got;
    if (!WaitUntil([&] { return (got = e2e::Injected(m_SimDir, "pointer")).size() > before; }, kLimitMs)) return -1;
    return double(foundation::json::GetInt64(got[before], "monoUs") - sent) / 1000.0;
  }

 private:
  static bool Fail(std::string& error, const std::string& why) {
    error = why;
    return false;
  }

  const bool m_Hostile;
  testing_support::ScopedRuntimeDir m_Runtime;
  testing_support::TempDir m_Dir;
  const fs::path m_SimDir = m_Dir.path() / "sim";
  e2e::ProgramFolder m_Programs{{"penhost"}, /*logging=*/false};
  std::unique_ptr<e2e::MailPeerProcess> m_Peer;
  std::unique_ptr<testing_support::TabletSimProcess> m_Sim;
  std::unique_ptr<e2e::SilentMonitor> m_Monitor;
  std::unique_ptr<testing_support::ChildProcess> m_Penhost;
  platform::WindowHandle m_Window = 0;
  std::vector<std::unique_ptr<e2e::NonReadingClient>> m_Clients;

 public:
  // Connections of the non-reading clients that Penhost closed so far.
  int ClientsClosed() const {
    int closed = 0;
    for (const auto& c : m_Clients) closed += c->Closed();
    return closed;
  }
};

void BM_PenAndWintabBesideHostilePeers(benchmark::State& state) {
  if (!std::getenv("PENSUITE_BIN_DIR")) setenv("PENSUITE_BIN_DIR", BENCH_BIN_DIR, 1);
  const bool hostile = state.range(0) != 0;
  HostileWorld world(hostile);
  std::string error;
  if (!world.Start(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  Figures pen, wintab;
  for (auto _ : state) {
    std::atomic<bool> done{false};
    std::thread asker([&] {
      while (!done) {
        const double ms = world.WintabRequestMs();
        if (ms < 0) ++wintab.lost;
        else wintab.ms.push_back(ms);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
    for (int n = 0; n < kReports; ++n) {
      const double ms = world.ReportMs(n);
      if (ms < 0) ++pen.lost;
      else pen.ms.push_back(ms);
      std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    done = true;
    asker.join();
  }
  std::printf("%s:\n", hostile ? "with a monitor that never answers and 30 clients that never read"
                               : "quiet (no such peers)");
  pen.Print("pen report");
  wintab.Print("Wintab request");
  if (hostile) std::printf("  the non-reading clients were closed %d times\n", world.ClientsClosed());
  state.counters["pen_p99_ms"] = pen.At(0.99);
  state.counters["wintab_p99_ms"] = wintab.At(0.99);
  state.counters["lost"] = pen.lost + wintab.lost;
}
BENCHMARK(BM_PenAndWintabBesideHostilePeers)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
