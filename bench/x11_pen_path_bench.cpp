// The pen path on a real X server: one report through the decoder and the
// pipeline whose desktop reads (the foreground application of the tablet's
// settings, the window under the pen, its process and program) go to the X11
// backend, with 20 client windows on the screen and a window manager's active
// window. Uses $DISPLAY, else starts its own Xvfb. Two runs: the backend read
// on every call ("direct", how the pen path read it before) and behind the
// caching layer Penhost uses. Target: median under 20 us per sample (cached).

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/desktop_helpers.h"
#include "penhost/input/cur_app_path.h"
#include "penhost/input/key_report_handler.h"
#include "penhost/input/report_decoder.h"
#include "penhost/keys/key_tablet.h"
#include "penhost/keys/mouse_hold_bits.h"
#include "penhost/output/pen_output.h"
#include "penhost/output/tests/quiet_pen_desktop.h"
#include "penhost/output/vm_interface.h"
#include "penhost/pipeline/pen_pipeline.h"
#include "penhost/pipeline/sample_desktop.h"
#include "platform/core/environment.h"
#include "platform/inject/input_injector.h"
#include "platform/inject/pointer_injector.h"
#include "platform/system/foreground_windows.h"
#include "platform/system/process.h"

// Last: Xlib's macros clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

extern char** environ;

namespace pi = penhost::input;
namespace pp = penhost::pipeline;
namespace po = penhost::output;

namespace {

constexpr int kClientWindows = 20;

// An Xvfb of our own when no display is given; stopped at exit.
class OwnXServer {
 public:
  bool Start() {
    if (std::getenv("DISPLAY")) return true;
    int fds[2];
    if (pipe(fds) != 0) return false;
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&m_Pid, "Xvfb", nullptr, nullptr, argv.data(), environ) != 0) return false;
    close(fds[1]);
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) return false;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
  }
  ~OwnXServer() {
    if (m_Pid > 0) {
      kill(m_Pid, SIGTERM);
      waitpid(m_Pid, nullptr, 0);
    }
  }

 private:
  pid_t m_Pid = -1;
};

// 20 mapped client windows, each with our pid, one of them active, the pointer over another.
class ClientWindows {
 public:
  bool Create() {
    // A server just started may take a moment to accept connections.
    for (int i = 0; i < 50 && !m_Display; ++i) {
      m_Display = XOpenDisplay(nullptr);
      if (!m_Display) usleep(100 * 1000);
    }
    if (!m_Display) return false;
    const Window root = DefaultRootWindow(m_Display);
    unsigned long pid = platform::CurrentPid();
    for (int i = 0; i < kClientWindows; ++i) {
      Window w = XCreateSimpleWindow(m_Display, root, 40 * i, 30 * i, 800, 600, 0, 0, 0);
      XChangeProperty(m_Display, w, XInternAtom(m_Display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                      PropModeReplace, reinterpret_cast<unsigned char*>(&pid), 1);
      // Applications have inner windows too.
      for (int c = 0; c < 3; ++c) XMapWindow(m_Display, XCreateSimpleWindow(m_Display, w, 10 * c, 10, 50, 50, 0, 0, 0));
      XMapWindow(m_Display, w);
      m_Windows.push_back(w);
    }
    unsigned long active = m_Windows.back();
    XChangeProperty(m_Display, root, XInternAtom(m_Display, "_NET_ACTIVE_WINDOW", False), XA_WINDOW, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&active), 1);
    XWarpPointer(m_Display, None, root, 0, 0, 0, 0, 900, 700);
    XSync(m_Display, False);
    return true;
  }
  ~ClientWindows() {
    if (!m_Display) return;
    XDeleteProperty(m_Display, DefaultRootWindow(m_Display), XInternAtom(m_Display, "_NET_ACTIVE_WINDOW", False));
    for (Window w : m_Windows) XDestroyWindow(m_Display, w);
    XCloseDisplay(m_Display);
  }

 private:
  Display* m_Display = nullptr;
  std::vector<Window> m_Windows;
};

class MemorySink final : public platform::IInputInjector {
 public:
  unsigned SendInput(std::span<const platform::Input> batch) override {
    for (const platform::Input& in : batch) last = in;
    return static_cast<unsigned>(batch.size());
  }
  uint16_t VkToScan(uint16_t vk) override { return vk; }
  uint64_t MessageExtraInfo() override { return 0; }
  bool GetCursorPos(int32_t& x, int32_t& y) override { return x = y = 0, true; }
  bool SetCursorPos(int32_t, int32_t) override { return true; }
  bool IsKeyDown(uint16_t) override { return false; }
  bool ButtonsSwapped() override { return false; }
  platform::Input last;
};

class NoDigitizer final : public platform::IVirtualDigitizer {
 public:
  bool Open() override { return false; }
  bool IsOpen() const override { return false; }
  void Close() override {}
  WriteResult Write(const platform::VmReport&, uint32_t) override { return WriteResult::Failed; }
};

class NoPointer final : public platform::IPointerInjector {
 public:
  bool Init() override { return false; }
  void Inject(const platform::PenPointerRecord&) override {}
};

class NoKeyTablet final : public penhost::keys::IKeyTablet {
 public:
  std::string ModelCode() const override { return {}; }
  std::string CurAppPath() const override { return {}; }
  void StoreHeldFunc(const penhost::settings::ZKeyFunc&, bool) override {}
  penhost::keys::ZKeyFuncState& KeyFuncState() override { return state; }
  uint32_t LastOutPressure() const override { return 0; }
  void InitAfterConnect() override {}
  penhost::keys::IKeyNotices& Notices() override { std::abort(); }
  penhost::keys::ZKeyFuncState state;
};

// The pipeline's desktop: the sample's desktop reads on the backend, the rest quiet.
class X11PenDesktop final : public po::testing_output::QuietPenDesktop {
 public:
  explicit X11PenDesktop(platform::IForegroundWindows& windows) : m_Sample(windows) {}
  CursorWindow WindowUnderCursor(bool fresh) override { return m_Sample.WindowUnderCursor(fresh); }
  uint32_t ForegroundPid() override { return m_Sample.ForegroundPid(); }
  void ActivateWindow(const CursorWindow& w) override { m_Sample.ActivateWindow(w); }
  void ImagePath(const CursorWindow& w, std::string& out) override { m_Sample.ImagePath(w, out); }
  std::string ForegroundAppPath() override { return m_Sample.ForegroundAppPath(); }

 private:
  pp::ZSampleDesktop m_Sample;
};

class NoWintab final : public po::IWintabOut {
 public:
  bool GetProcessPath(uint32_t, std::string&) override { return false; }
  bool GetTopContext(uint32_t, TopContext&) override { return false; }
  bool PushPacket(uint32_t, const po::ZWintabOutSample&, uint32_t&) override { return false; }
  void PostCtxOverlap(uint32_t, bool) override {}
};

// The tablet with its decoder; its current application is the desktop's
// foreground application, read as the tablet object reads it.
class BenchTablet final : public pp::IPenTablet, public pi::IPenReportHost, public pi::ZNoKeyReports {
 public:
  BenchTablet(pp::ZPenPipeline& pipeline, platform::IForegroundWindows& windows)
      : curApp([&windows, this] { return foundation::GetForegroundAppPath(windows, shell); },
               [] { return std::string("/opt/panel/penpanel"); }),
        m_Pipeline(pipeline) {
    rects.rectA = rects.rectB = {0, 0, 65535, 65535};
    rects.rectC = rects.monitorDesktop = rects.displayScreen = rects.primaryMonitorRect = {0, 0, 1920, 1080};
  }

  const pi::ZMappingDevice& Device() const override { return dev; }
  bool& PenOut() override { return decoder.State().m_bPenOut; }
  uint32_t& LastOutPressure() override { return decoder.State().m_nLastOutPressure; }
  int PenId() const override { return 0; }
  pp::ZPenTabletState& PenState() override { return st; }
  penhost::keys::ZKeyFuncState& KeyFuncState() override { return keys.state; }
  penhost::keys::IKeyTablet& KeyTablet() override { return keys; }
  void GetCurAppPath(std::string& out) override { out = curApp.GetCurAppPath(); }
  void GetCommandAppPath(std::string& out) override { out.clear(); }
  bool GetMapRects(std::string_view, pi::ZMapRects& out) override { return out = rects, true; }
  pi::ZRect GetAbsMouseRect() override { return rects.rectB; }
  pi::ZRect GetPrimaryMonitorAbsRect() override { return rects.rectB; }
  void ApplyCalibration(int32_t&, int32_t&) override {}
  uint32_t MapPressure(std::string_view, uint32_t p) override { return p; }
  pi::ZPenOptions Options() override {
    pi::ZPenOptions o;
    o.winInkOn = 0;
    return o;
  }
  bool IsPointCapture() override { return false; }
  void PostPenPoint(bool, int, int) override {}
  bool SoftKeysOn() override { return false; }
  penhost::settings::ZArea TabletArea() override { return {0.05f, 0.05f, 0.95f, 0.95f}; }
  int RotateAngle() override { return 0; }
  pp::ZSoftKeyCut SoftKeyCut() override { return {}; }
  int FindSoftKeyAt(int32_t, int32_t) override { return -1; }

  void SendTrace(std::string_view) override {}
  void OnPenIdChanged(int) override {}
  void DoKeyFunc(const penhost::settings::ZKeyFunc&, int, bool) override {}
  void DoPenKeyDown(int, int) override {}
  bool HasPenKeyFunc(int, int, penhost::settings::ZKeyFunc&) override { return false; }
  int GetPenKeyIndex(int) override { return -1; }
  void HandlePenData(pi::ZPenPacket& s) override { m_Pipeline.HandlePenData(*this, s); }

  foundation::ZShellList shell{"/nonexistent/shell-list.json"};
  pi::ZCurAppPath curApp;
  pi::ZDecodeDevice decodeDevice{"ABC", "M01"};
  pi::ZReportDecoder decoder{decodeDevice, *this, *this};
  pi::ZMappingDevice dev{"ABC_M01", "M01", 44000, 26000, 8191};
  pp::ZPenTabletState st;
  NoKeyTablet keys;
  pi::ZMapRects rects;

 private:
  pp::ZPenPipeline& m_Pipeline;
};

OwnXServer& XServer() {
  static OwnXServer server;
  return server;
}

// Strokes of 50 samples with 10 hover samples between them: tip-downs
// included, as a drawing hand makes them.
void RunPenPath(benchmark::State& state, bool cached) {
  if (!XServer().Start()) return state.SkipWithError("no X server (Xvfb not found)");
  ClientWindows clients;
  if (!clients.Create()) return state.SkipWithError("cannot open the X display");
  std::unique_ptr<platform::IForegroundWindows> windows = platform::CreateForegroundWindows(platform::Environment{});
  if (cached) windows = platform::CreateCachedForegroundWindows(std::move(windows));

  MemorySink sink;
  NoDigitizer digitizer;
  po::VMInterface vm{digitizer, false};
  NoPointer pointer;
  X11PenDesktop desktop(*windows);
  NoWintab wintab;
  po::ZPenOutput output(po::ZOutputSeams{sink, vm, pointer, desktop, nullptr});
  penhost::keys::ZMouseHoldBits hold;
  pp::ZPenPipeline pipeline(pp::ZPipelineSeams{output, wintab, hold, desktop});
  BenchTablet tablet(pipeline, *windows);

  uint8_t report[14] = {0x08, 0x81};
  uint32_t i = 0;
  auto fill = [&] {
    const uint32_t x = 1000 + (i * 37) % 40000, y = 1000 + (i * 53) % 24000;
    const uint32_t p = i % 60 < 10 ? 0 : 1 + (i * 11) % 8000;
    report[2] = x & 0xFF, report[3] = (x >> 8) & 0xFF, report[8] = (x >> 16) & 0xFF;
    report[4] = y & 0xFF, report[5] = (y >> 8) & 0xFF, report[9] = (y >> 16) & 0xFF;
    report[6] = p & 0xFF, report[7] = (p >> 8) & 0xFF;
    ++i;
  };
  for (int w = 0; w < 100; ++w) {
    fill();
    tablet.decoder.DispatchReport(report, sizeof report);
  }
  std::vector<double> us;
  us.reserve(1 << 20);
  for (auto _ : state) {
    fill();
    const auto start = std::chrono::steady_clock::now();
    tablet.decoder.DispatchReport(report, sizeof report);
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    benchmark::DoNotOptimize(sink.last);
  }
  if (us.empty()) return;
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["p99_us"] = us[us.size() * 99 / 100];
}

void BM_X11PenPathDirect(benchmark::State& state) { RunPenPath(state, false); }
void BM_X11PenPathCached(benchmark::State& state) { RunPenPath(state, true); }

}  // namespace

BENCHMARK(BM_X11PenPathDirect)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_X11PenPathCached)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK_MAIN();
