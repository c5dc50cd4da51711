// The real penhost streaming one simulated tablet, in a private runtime and
// simulation folder with mail-peer as Penpanel and tablet-sim as the tablet.
//
// BM_ReportToInjectedEvent: 10 000 pen reports at 266 reports/s; each is
// timed from just before its command is written to tablet-sim's input to the
// moment the simulated desktop records its pointer record in injected.jsonl
// (the recorder's "monoUs" and our steady clock are both CLOCK_MONOTONIC).
// The figure so includes tablet-sim reading and parsing the command and
// writing the report to its socket, the device backend's read, decoding, the
// pen pipeline (mapping, pressure curve, output choice), the pointer back-end
// and the recorder's formatting and write. The bench paces the reports itself
// and sets tablet-sim's player to 100 000 reports/s, so each report leaves the
// moment its command is read instead of waiting for the player's next tick.
// Target: p99 under 2 ms. Every report has its own point of a 100 x 100 grid,
// so its record is found by order and checked by its pixel; a report without
// a record counts as lost.
//
// BM_TabletsToInjectedEvents: the same path with 1 and then 4 tablets, each at
// 266 reports/s from a tablet-sim of its own, the reports of all tablets
// leaving together; beside each its floor in the same run: the same
// tablet-sims and a host doing the least (a thread per tablet reading its
// stream and writing a stamped line). Printed: both medians, the ratio, how
// much each grows from 1 to 4 tablets, and penhost's own share (its median
// less the floor's).
//
// BM_PenhostStreaming: tablet-sim plays 10 s of pen reports at its own
// 266 reports/s; penhost's resident memory (VmRSS, largest seen) and CPU
// (utime + stime of /proc/<pid>/stat over the window) are reported.
// Targets: under 15 MB resident, under 2 % of one core.
//
// penhost runs without its log (no LogConfig.txt), as it ships.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <json/value.h>

#include "bench/proc_stats.h"
#include "foundation/json_helpers.h"
#include "foundation/local_mail.h"
#include "platform/core/file_io.h"
#include "platform/device/sim/sim_socket.h"
#include "platform/device/sim/sim_wire.h"
#include "tests/e2e/injected_log.h"
#include "tests/e2e/mail_peer_process.h"
#include "tests/e2e/program_folder.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tools/tablet-sim/tests/tablet_sim_process.h"

namespace {

namespace fs = std::filesystem;
using e2e::kPenhostMail;
using e2e::kPenpanelMail;
using testing_support::WaitUntil;

constexpr int kReports = 10000;
constexpr int kReportsPerSecond = 266;
constexpr int kStreamSeconds = 10;
constexpr int kImmediateRate = 100000;  // tablet-sim's highest: a queued report leaves at once
constexpr const char* kEKeySetting = R"({"NORVI_DEV07": {"TabFuncOpts": 1, "KeyCfgGroupNum": 0}})";
constexpr int kStartLimitMs = 30000;  // a scan waits 2 s before it identifies a new tablet
constexpr int kDrainLimitMs = 3000;
constexpr int kRssSampleMs = 250;
constexpr int kSettleMs = 300;

// The grid the reports walk, in tablet units; neighbours lie 17 x 9 pixels
// apart on the 1920 x 1080 screen, so a pixel names its report.
constexpr int kGridSide = 100;
constexpr int kGridX0 = 2000, kGridStepX = 360;
constexpr int kGridY0 = 2000, kGridStepY = 210;
constexpr double kPixelTolerance = 2.0;
constexpr int kPressure = 4000;

// Report i (from 0) lies at column i % 100 and row i / 100 of the grid.
int ColumnX(long column) { return kGridX0 + int(column) * kGridStepX; }
int RowY(long row) { return kGridY0 + int(row) * kGridStepY; }
int GridX(int i) { return ColumnX(i % kGridSide); }
int GridY(int i) { return RowY(i / kGridSide % kGridSide); }

// A pen report as a script line; tablet-sim's command form puts the tablet
// id after the verb.
std::string PenScriptLine(int x, int y) {
  return "pen x=" + std::to_string(x) + " y=" + std::to_string(y) + " p=" + std::to_string(kPressure);
}
std::string TabletId(int k) { return "t" + std::to_string(k + 1); }
std::string PenCommand(int x, int y, int tablet = 0) {
  return "pen " + TabletId(tablet) + " x=" + std::to_string(x) + " y=" + std::to_string(y) +
         " p=" + std::to_string(kPressure);
}
std::string PlugCommand(int tablet) {
  return "plug " + TabletId(tablet) + " NORVI_DEV07 maxx=40000 maxy=25000";
}

int64_t NowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct PointerEvent {
  int x = 0, y = 0;
  int64_t monoUs = 0;
};

// The pointer records of injected.jsonl from byte `from` on; `end` gets the
// size read.
std::vector<PointerEvent> ReadPointerEvents(const fs::path& file, std::streamoff from, std::streamoff* end = nullptr) {
  std::vector<PointerEvent> out;
  std::ifstream in(file);
  in.seekg(from);
  std::string line;
  std::streamoff at = from;
  while (std::getline(in, line)) {
    if (in.eof()) break;  // a line still being written
    at += static_cast<std::streamoff>(line.size()) + 1;
    Json::Value v;
    if (!foundation::json::Parse(line, v) || !v.isObject() || foundation::json::GetString(v, "ev") != "pointer")
      continue;
    out.push_back({foundation::json::GetInt(v, "x"), foundation::json::GetInt(v, "y"),
                   foundation::json::GetInt64(v, "monoUs")});
  }
  if (end) *end = at;
  return out;
}

std::streamoff FileSize(const fs::path& file) {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  return ec ? 0 : static_cast<std::streamoff>(size);
}

// Screen pixel = origin + scale * tablet units, per axis, learnt from two
// reports: the bench needs no knowledge of the mapping defaults.
struct AxisMap {
  double origin = 0.0, scale = 0.0;
  double At(int units) const { return origin + scale * units; }
};

// mail-peer, tablet-sim and penhost in folders of their own.
class StreamWorld {
 public:
  ~StreamWorld() {
    if (m_Penhost && m_Penhost->Running()) {
      SendToPenhost(R"({"cmd":21})");
      m_Penhost->WaitExit(10000);
    }
  }

  // Starts everything with `tablets` tablets, sends the key configuration
  // and waits for a pointer record of each; false with `error`.
  bool Start(std::string& error, int tablets = 1) {
    e2e::WriteSimDesktop(m_SimDir);
    m_Peer = std::make_unique<e2e::MailPeerProcess>(kPenpanelMail, m_Dir.path() / "peer.out");
    if (!m_Peer->Started()) return Fail(error, "mail-peer did not open Penpanel's mailbox");
    // A tablet-sim per tablet: the reports of several tablets leave side by side.
    for (int k = 0; k < tablets; ++k) {
      m_Sims.push_back(std::make_unique<testing_support::TabletSimProcess>(m_SimDir, TabletId(k) + ".out"));
      if (!m_Sims.back()->Started() || !m_Sims.back()->Command(PlugCommand(k)))
        return Fail(error, "tablet-sim did not start");
    }

    const fs::path cfg = m_Dir.path() / "EKeySetting.dt";
    std::ofstream(cfg) << kEKeySetting;
    m_Penhost = std::make_unique<testing_support::ChildProcess>(
        m_Programs.Program("penhost"), std::vector<std::string>{R"({"Brand":"NORVI"})"},
        std::vector<std::string>{"PENSUITE_SIM_DIR=" + m_SimDir.string()});
    if (!WaitUntil([] { return foundation::ZLocalMail::IsMailExist(kPenhostMail); }, kStartLimitMs))
      return Fail(error, "penhost did not open its mailbox");
    if (!SendToPenhost(e2e::KeyConfigCommand(cfg, kPenpanelMail))) return Fail(error, "mail-peer took no input");

    // Until the tablet is found and opened its reports fall on the floor.
    const bool reading = WaitUntil(
        [&] {
          if (!ReadPointerEvents(Injected(), 0).empty()) return true;
          Sim().Send(PenCommand(GridX(0), GridY(0)));
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          return false;
        },
        kStartLimitMs);
    if (!reading) return Fail(error, "no pointer record came from penhost");
    for (int k = 1; k < tablets; ++k) {
      PointerEvent got;
      if (!WaitUntil([&] { return PenAndWait(GridX(k), GridY(k), got, k); }, kStartLimitMs))
        return Fail(error, "no pointer record came for a further tablet");
    }
    return true;
  }

  // Learns the pixel mapping from two reports far apart, once the reports
  // of the start are through.
  bool Calibrate(AxisMap& mx, AxisMap& my, std::string& error) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kSettleMs));
    const int ax = 8000, ay = 5000, bx = 32000, by = 20000;
    PointerEvent a, b;
    if (!PenAndWait(ax, ay, a) || !PenAndWait(bx, by, b)) return Fail(error, "no pointer record for a report");
    mx.scale = double(b.x - a.x) / (bx - ax);
    my.scale = double(b.y - a.y) / (by - ay);
    mx.origin = a.x - mx.scale * ax;
    my.origin = a.y - my.scale * ay;
    if (mx.scale * kGridStepX < 3 * kPixelTolerance || my.scale * kGridStepY < 3 * kPixelTolerance)
      return Fail(error, "grid points would share pixels");
    return true;
  }

  bool SendToPenhost(const std::string& json) { return m_Peer && m_Peer->Send(kPenhostMail, json); }

  fs::path Injected() const { return m_SimDir / "injected.jsonl"; }
  const fs::path& Dir() const { return m_Dir.path(); }
  const fs::path& SimDir() const { return m_SimDir; }
  testing_support::TabletSimProcess& Sim(int tablet = 0) { return *m_Sims[size_t(tablet)]; }
  std::vector<testing_support::TabletSimProcess*> Sims() {
    std::vector<testing_support::TabletSimProcess*> out;
    for (auto& sim : m_Sims) out.push_back(sim.get());
    return out;
  }
  pid_t PenhostPid() const { return m_Penhost ? m_Penhost->pid() : -1; }

 private:
  static bool Fail(std::string& error, const std::string& why) {
    error = why;
    return false;
  }

  // One report at (x, y) and the pointer record it brought.
  bool PenAndWait(int x, int y, PointerEvent& got, int tablet = 0) {
    const std::streamoff from = FileSize(Injected());
    if (!Sim(tablet).Send(PenCommand(x, y, tablet))) return false;
    return WaitUntil(
        [&] {
          const auto events = ReadPointerEvents(Injected(), from);
          if (events.empty()) return false;
          got = events.front();
          return true;
        },
        kDrainLimitMs);
  }

  testing_support::ScopedRuntimeDir m_Runtime;
  testing_support::TempDir m_Dir;
  const fs::path m_SimDir = m_Dir.path() / "sim";
  e2e::ProgramFolder m_Programs{{"penhost"}, /*logging=*/false};
  std::unique_ptr<e2e::MailPeerProcess> m_Peer;
  std::vector<std::unique_ptr<testing_support::TabletSimProcess>> m_Sims;
  std::unique_ptr<testing_support::ChildProcess> m_Penhost;
};

void UseBuiltPrograms() {
  if (!std::getenv("PENSUITE_BIN_DIR")) setenv("PENSUITE_BIN_DIR", BENCH_BIN_DIR, 1);
}

}  // namespace

static void BM_ReportToInjectedEvent(benchmark::State& state) {
  UseBuiltPrograms();
  StreamWorld world;
  std::string error;
  AxisMap mx, my;
  if (!world.Start(error) || !world.Calibrate(mx, my, error) ||
      !world.Sim().Command("rate t1 " + std::to_string(kImmediateRate))) {
    state.SkipWithError(error.empty() ? "tablet-sim refused the rate" : error.c_str());
    return;
  }
  // Report n (from 1) is grid point n - 1; its command is ready before the clock starts.
  std::vector<std::string> lines(kReports + 1);
  for (int n = 1; n <= kReports; ++n) lines[n] = PenCommand(GridX(n - 1), GridY(n - 1));
  std::vector<int64_t> sentUs(kReports + 1, 0);
  const std::streamoff from = FileSize(world.Injected());

  for (auto _ : state) {
    const auto period = std::chrono::nanoseconds(1000000000 / kReportsPerSecond);
    auto next = std::chrono::steady_clock::now();
    for (int n = 1; n <= kReports; ++n) {
      std::this_thread::sleep_until(next);
      sentUs[n] = NowUs();
      world.Sim().Send(lines[n]);
      next += period;
    }
    // The last report's record, or the drain limit.
    const auto lastX = mx.At(GridX(kReports - 1)), lastY = my.At(GridY(kReports - 1));
    WaitUntil(
        [&] {
          const auto tail = ReadPointerEvents(world.Injected(), std::max(from, FileSize(world.Injected()) - 4096));
          return !tail.empty() && std::abs(tail.back().x - lastX) <= kPixelTolerance &&
                 std::abs(tail.back().y - lastY) <= kPixelTolerance;
        },
        kDrainLimitMs);
  }

  // Events by order: each names its report by its pixel; a record for the
  // same report again (a tool change) or an earlier one is not a new arrival.
  std::vector<int64_t> latencyUs(kReports + 1, -1);
  int last = 0, strays = 0;
  for (const PointerEvent& e : ReadPointerEvents(world.Injected(), from)) {
    const double unitsX = (e.x - mx.origin) / mx.scale, unitsY = (e.y - my.origin) / my.scale;
    const long c = std::lround((unitsX - kGridX0) / kGridStepX), r = std::lround((unitsY - kGridY0) / kGridStepY);
    const bool onGrid = c >= 0 && c < kGridSide && r >= 0 && r < kGridSide &&
                        std::abs(mx.At(ColumnX(c)) - e.x) <= kPixelTolerance &&
                        std::abs(my.At(RowY(r)) - e.y) <= kPixelTolerance;
    if (!onGrid) {
      ++strays;
      continue;
    }
    // 10 000 reports visit each grid point once, so the point is the report.
    const int n = int(r * kGridSide + c) + 1;
    if (n <= last) continue;
    latencyUs[n] = e.monoUs - sentUs[n];
    last = n;
  }
  std::vector<int64_t> got;
  for (int n = 1; n <= kReports; ++n)
    if (latencyUs[n] >= 0) got.push_back(latencyUs[n]);
  std::sort(got.begin(), got.end());
  const int lost = kReports - int(got.size());
  const auto at = [&](double q) { return got.empty() ? 0.0 : double(got[size_t(q * double(got.size() - 1))]); };
  const double maxUs = got.empty() ? 0.0 : double(got.back());
  state.counters["median_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = maxUs;
  state.counters["lost"] = lost;
  state.counters["strays"] = strays;
  std::printf("report to injected event over %d reports at %d/s: median %.0f us, p99 %.0f us, max %.0f us, lost %d\n",
              kReports, kReportsPerSecond, at(0.5), at(0.99), maxUs, lost);
}
BENCHMARK(BM_ReportToInjectedEvent)->Iterations(1)->Unit(benchmark::kSecond);

namespace {

constexpr int kTabletReports = 2500;  // per tablet: 4 tablets walk the 100 x 100 grid once
constexpr int kMaxTablets = 4;

// Report n (from 0) of tablet k is grid point k * kTabletReports + n.
int TabletPoint(int k, int n) { return k * kTabletReports + n; }

// The reports of every tablet leave together, each to its tablet's own
// tablet-sim. Returns the send time of each round.
std::vector<int64_t> SendRounds(const std::vector<testing_support::TabletSimProcess*>& sims) {
  const int tablets = int(sims.size());
  std::vector<std::vector<std::string>> lines(kTabletReports, std::vector<std::string>(tablets));
  for (int n = 0; n < kTabletReports; ++n) {
    for (int k = 0; k < tablets; ++k) {
      const int i = TabletPoint(k, n);
      lines[n][k] = PenCommand(GridX(i), GridY(i), k);
    }
  }
  std::vector<int64_t> sentUs(kTabletReports);
  const auto period = std::chrono::nanoseconds(1000000000 / kReportsPerSecond);
  auto next = std::chrono::steady_clock::now();
  for (int n = 0; n < kTabletReports; ++n) {
    std::this_thread::sleep_until(next);
    sentUs[n] = NowUs();
    for (int k = 0; k < tablets; ++k) sims[k]->Send(lines[n][k]);
    next += period;
  }
  return sentUs;
}

int64_t MonotonicUs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

double Median(std::vector<int64_t> us) {
  if (us.empty()) return 0.0;
  std::sort(us.begin(), us.end());
  return double(us[us.size() / 2]);
}

// The floor: tablet-sim serving the tablets, and per tablet a thread that
// reads its stream and appends one stamped line per report to a shared file.
double FloorMedianUs(int tablets, int& lost) {
  namespace sim = platform::simdev;
  testing_support::TempDir dir;
  const fs::path simDir = dir.path() / "sim";
  std::vector<std::unique_ptr<testing_support::TabletSimProcess>> sims;
  std::vector<std::unique_ptr<sim::SimSocket>> streams;
  for (int k = 0; k < tablets; ++k) {
    sim::SimTabletDesc desc;
    uint32_t error = 0;
    auto& tabletSim = *sims.emplace_back(std::make_unique<testing_support::TabletSimProcess>(simDir, TabletId(k) + ".out"));
    if (!tabletSim.Started() || !tabletSim.Command(PlugCommand(k)) ||
        !tabletSim.Command("rate " + TabletId(k) + " " + std::to_string(kImmediateRate)))
      return 0.0;
    const auto text = platform::ReadWholeFile(sim::DescPathOf(simDir, TabletId(k)));
    if (!text || !sim::DescFromJson(*text, desc) || desc.hid.empty()) return 0.0;
    auto stream = sim::SimSocket::Connect(sim::SocketPathOf(simDir, TabletId(k)), sim::Channel::kStream,
                                          desc.hid.front().path, &error);
    if (!stream) return 0.0;
    streams.push_back(std::move(stream));
  }
  const int sink = open((dir.path() / "lines.jsonl").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  std::vector<std::vector<int64_t>> arrivedUs(tablets);
  std::atomic<bool> stop{false};
  std::vector<std::thread> hosts;
  for (int k = 0; k < tablets; ++k) {
    hosts.emplace_back([&, k] {
      std::vector<uint8_t> frame;
      while (!stop.load()) {
        if (streams[k]->Receive(frame, 100).status != platform::IoStatus::kOk) continue;
        const int64_t now = MonotonicUs();
        char line[96];
        const int len = std::snprintf(line, sizeof line, "{\"ev\":\"report\",\"tablet\":%d,\"monoUs\":%lld}\n", k,
                                      static_cast<long long>(now));
        (void)!write(sink, line, size_t(len));
        arrivedUs[k].push_back(now);
      }
    });
  }
  std::vector<testing_support::TabletSimProcess*> senders;
  for (auto& tabletSim : sims) senders.push_back(tabletSim.get());
  const std::vector<int64_t> sentUs = SendRounds(senders);
  WaitUntil(
      [&] {
        for (int k = 0; k < tablets; ++k)
          if (arrivedUs[k].size() < size_t(kTabletReports)) return false;
        return true;
      },
      kDrainLimitMs);
  stop.store(true);
  for (auto& t : hosts) t.join();
  close(sink);
  // A tablet's stream keeps its reports' order: its i-th frame is its report i.
  std::vector<int64_t> latency;
  lost = 0;
  for (int k = 0; k < tablets; ++k) {
    lost += std::max(0, kTabletReports - int(arrivedUs[k].size()));
    for (size_t n = 0; n < arrivedUs[k].size() && n < sentUs.size(); ++n) latency.push_back(arrivedUs[k][n] - sentUs[n]);
  }
  return Median(std::move(latency));
}

// The real penhost with `tablets` tablets; each pointer record names its report by its pixel.
double PenhostMedianUs(int tablets, int& lost, std::string& error) {
  StreamWorld world;
  AxisMap mx, my;
  if (!world.Start(error, tablets) || !world.Calibrate(mx, my, error)) return 0.0;
  for (int k = 0; k < tablets; ++k) {
    if (!world.Sim(k).Command("rate " + TabletId(k) + " " + std::to_string(kImmediateRate))) {
      error = "tablet-sim refused the rate";
      return 0.0;
    }
  }
  const std::streamoff from = FileSize(world.Injected());
  const std::vector<int64_t> sentUs = SendRounds(world.Sims());
  const size_t want = size_t(tablets) * kTabletReports;
  std::vector<int64_t> latencyUs(kGridSide * kGridSide, -1);
  size_t found = 0;
  const auto collect = [&] {
    for (const PointerEvent& e : ReadPointerEvents(world.Injected(), from)) {
      const double unitsX = (e.x - mx.origin) / mx.scale, unitsY = (e.y - my.origin) / my.scale;
      const long c = std::lround((unitsX - kGridX0) / kGridStepX), r = std::lround((unitsY - kGridY0) / kGridStepY);
      if (c < 0 || c >= kGridSide || r < 0 || r >= kGridSide || std::abs(mx.At(ColumnX(c)) - e.x) > kPixelTolerance ||
          std::abs(my.At(RowY(r)) - e.y) > kPixelTolerance)
        continue;
      const int i = int(r * kGridSide + c);
      if (i >= tablets * kTabletReports || latencyUs[i] >= 0) continue;  // the first record of a report counts
      latencyUs[i] = e.monoUs - sentUs[i % kTabletReports];
      ++found;
    }
  };
  WaitUntil(
      [&] {
        found = 0;
        std::fill(latencyUs.begin(), latencyUs.end(), -1);
        collect();
        return found >= want;
      },
      kDrainLimitMs);
  std::vector<int64_t> got;
  for (int64_t v : latencyUs)
    if (v >= 0) got.push_back(v);
  lost = int(want - got.size());
  return Median(std::move(got));
}

}  // namespace

static void BM_TabletsToInjectedEvents(benchmark::State& state) {
  UseBuiltPrograms();
  double floor1 = 0, floor4 = 0, host1 = 0, host4 = 0;
  int lostFloor = 0, lostHost = 0, lost = 0;
  std::string error;
  for (auto _ : state) {
    floor1 = FloorMedianUs(1, lost);
    lostFloor += lost;
    floor4 = FloorMedianUs(kMaxTablets, lost);
    lostFloor += lost;
    host1 = PenhostMedianUs(1, lost, error);
    lostHost += lost;
    if (error.empty()) host4 = PenhostMedianUs(kMaxTablets, lost, error);
    lostHost += lost;
  }
  if (!error.empty() || floor1 <= 0 || host1 <= 0) {
    state.SkipWithError(error.empty() ? "no figure" : error.c_str());
    return;
  }
  state.counters["median_1_us"] = host1;
  state.counters["median_4_us"] = host4;
  state.counters["floor_1_us"] = floor1;
  state.counters["floor_4_us"] = floor4;
  state.counters["ratio_1"] = host1 / floor1;
  state.counters["growth_4"] = host4 / host1;
  state.counters["floor_growth_4"] = floor4 / floor1;
  state.counters["lost"] = lostHost;
  // What penhost adds over the floor, and how that grows with the tablets.
  state.counters["own_1_us"] = host1 - floor1;
  state.counters["own_4_us"] = host4 - floor4;
  std::printf("report to injected line, %d reports per tablet at %d/s: 1 tablet median %.0f us (floor %.0f us, "
              "ratio %.2fx); 4 tablets median %.0f us (floor %.0f us); growth 1 -> 4: %.2fx (floor %.2fx); "
              "penhost's own share %.0f -> %.0f us; lost %d (floor %d)\n",
              kTabletReports, kReportsPerSecond, host1, floor1, host1 / floor1, host4, floor4, host4 / host1,
              floor4 / floor1, host1 - floor1, host4 - floor4, lostHost, lostFloor);
}
BENCHMARK(BM_TabletsToInjectedEvents)->Iterations(1)->Unit(benchmark::kSecond);

static void BM_PenhostStreaming(benchmark::State& state) {
  UseBuiltPrograms();
  StreamWorld world;
  std::string error;
  if (!world.Start(error) || !world.Sim().Command("rate t1 " + std::to_string(kReportsPerSecond))) {
    state.SkipWithError(error.empty() ? "tablet-sim refused the rate" : error.c_str());
    return;
  }
  const int reports = kReportsPerSecond * kStreamSeconds;
  const fs::path script = world.Dir() / "stream.txt";
  {
    std::ofstream out(script);
    for (int i = 0; i < reports; ++i) out << PenScriptLine(GridX(i), GridY(i)) << "\n";
  }
  const pid_t pid = world.PenhostPid();
  const std::streamoff from = FileSize(world.Injected());

  for (auto _ : state) {
    const double cpuBefore = ProcessCpuSeconds(pid);
    const auto start = std::chrono::steady_clock::now();
    // "idle" answers once the played reports are all out.
    if (!world.Sim().Send("play t1 " + script.string()) || !world.Sim().Send("idle t1")) {
      state.SkipWithError("tablet-sim took no input");
      return;
    }
    long rssKb = 0;
    auto nextSample = start;
    const bool done = WaitUntil(
        [&] {
          if (std::chrono::steady_clock::now() >= nextSample) {
            rssKb = std::max(rssKb, ProcessStatusField(pid, "VmRSS"));
            nextSample += std::chrono::milliseconds(kRssSampleMs);
          }
          return world.Sim().Count("\"command\":\"idle\"") > 0;
        },
        kStreamSeconds * 1000 + kStartLimitMs);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = ProcessCpuSeconds(pid) - cpuBefore;
    if (!done || world.Sim().Count("\"event\":\"error\"") > 0) {
      state.SkipWithError("tablet-sim did not play the script");
      return;
    }
    rssKb = std::max(rssKb, ProcessStatusField(pid, "VmRSS"));
    state.counters["rss_mb"] = double(rssKb) / 1024.0;
    state.counters["peak_rss_mb"] = double(ProcessStatusField(pid, "VmHWM")) / 1024.0;
    state.counters["cpu_percent"] = 100.0 * cpu / seconds;
    state.counters["seconds"] = seconds;
    std::printf("penhost streaming %d reports at %d/s for %.1f s: VmRSS %.1f MB (peak %.1f MB), CPU %.2f %%\n",
                reports, kReportsPerSecond, seconds, double(rssKb) / 1024.0,
                double(ProcessStatusField(pid, "VmHWM")) / 1024.0, 100.0 * cpu / seconds);
  }
  WaitUntil([&] { return ReadPointerEvents(world.Injected(), from).size() >= size_t(reports); }, kDrainLimitMs);
  state.counters["records"] = double(ReadPointerEvents(world.Injected(), from).size());
}
BENCHMARK(BM_PenhostStreaming)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
