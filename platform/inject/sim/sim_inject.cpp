#include "platform/inject/sim/sim_inject.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <bitset>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <mutex>

#include "platform/core/file_io.h"
#include "platform/core/json_util.h"
#include "platform/display/displays.h"
#include "platform/inject/linux/linux_inject.h"
#include "platform/inject/vk_codes.h"

namespace platform {
namespace {

constexpr DisplayRect kDefaultDesktop{0, 0, 1920, 1080};
constexpr int64_t kUsPerSecond = 1000000;
constexpr int64_t kNsPerUs = 1000;
// About four minutes of drawing.
constexpr uint64_t kDefaultInjectedLimit = 8ull << 20;

// When a line is recorded: CLOCK_MONOTONIC is one clock for every process of
// the machine, so a reader can set it against times taken elsewhere.
int64_t MonotonicUs() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * kUsPerSecond + ts.tv_nsec / kNsPerUs;
}

// The shared append-only file. Lines are formatted on the stack and leave in
// one write, so a sample costs no allocation. It is kept bounded: past
// `limit` bytes it becomes the one previous file (<name>.1, replacing the
// older one) and a new file starts. Several processes append to it, so each
// writer follows the name to the current file, and the renaming is done under
// a lock on <name>.lock by the writer that still holds the file to be renamed.
class SimSink {
 public:
  SimSink(std::filesystem::path file, uint64_t limit) : m_File(std::move(file)), m_Limit(limit) { Open(); }
  ~SimSink() { Close(); }
  SimSink(const SimSink&) = delete;
  SimSink& operator=(const SimSink&) = delete;

  void Write(const char* line, int len) {
    if (len <= 0) return;
    std::lock_guard guard(m_Lock);
    struct stat named {};
    if (m_Fd < 0 || ::stat(m_File.c_str(), &named) != 0 || named.st_ino != m_Inode || named.st_dev != m_Dev) Open();
    if (m_Fd < 0) return;
    ssize_t n;
    do {
      n = ::write(m_Fd, line, static_cast<size_t>(len));
    } while (n < 0 && errno == EINTR);
    const off_t end = ::lseek(m_Fd, 0, SEEK_CUR);
    if (end >= 0 && static_cast<uint64_t>(end) >= m_Limit) Rotate();
  }
  uint64_t NextBatch() { return ++m_Batch; }

 private:
  void Open() {
    Close();
    m_Fd = ::open(m_File.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    struct stat st {};
    if (m_Fd >= 0 && ::fstat(m_Fd, &st) == 0) {
      m_Inode = st.st_ino;
      m_Dev = st.st_dev;
    }
  }
  void Close() {
    if (m_Fd >= 0) ::close(m_Fd);
    m_Fd = -1;
  }
  void Rotate() {
    std::filesystem::path lockFile = m_File;
    lockFile += ".lock";
    const int lock = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0) return;
    if (::flock(lock, LOCK_EX) == 0) {
      struct stat named {};
      // Another writer may have renamed it already: then only follow.
      if (::stat(m_File.c_str(), &named) == 0 && named.st_ino == m_Inode && named.st_dev == m_Dev) {
        std::filesystem::path previous = m_File;
        previous += ".1";
        ::rename(m_File.c_str(), previous.c_str());
      }
      Open();
    }
    ::close(lock);
  }

  const std::filesystem::path m_File;
  const uint64_t m_Limit;
  std::mutex m_Lock;  // guards the descriptor and what it refers to
  int m_Fd = -1;
  ino_t m_Inode = 0;
  dev_t m_Dev = 0;
  std::atomic<uint64_t> m_Batch{0};
};

struct SimConfig {
  bool swapButtons = false;
  int32_t cursorX = 0;
  int32_t cursorY = 0;
  bool digitizer = true;
  bool pointer = true;
  bool keyboardMouseOnX11 = false;  // "keyboardMouse": "x11"
  DisplayRect desktop = kDefaultDesktop;
  uint64_t injectedLimit = kDefaultInjectedLimit;
};

SimConfig ReadConfig(const std::filesystem::path& file) {
  SimConfig c;
  Json::Value doc;
  const auto text = ReadWholeFile(file);
  if (!text || !json::Parse(*text, doc) || !doc.isObject()) return c;
  c.swapButtons = json::GetBool(doc, "swapButtons", false);
  c.digitizer = json::GetBool(doc, "digitizer", true);
  c.pointer = json::GetBool(doc, "pointer", true);
  c.keyboardMouseOnX11 = json::GetString(doc, "keyboardMouse") == "x11";
  if (const int64_t limit = json::GetInt64(doc, "injectedLimit", 0); limit > 0)
    c.injectedLimit = static_cast<uint64_t>(limit);
  const Json::Value& cursor = json::Member(doc, "cursor");
  c.cursorX = json::AsInt(json::Element(cursor, 0));
  c.cursorY = json::AsInt(json::Element(cursor, 1));
  const Json::Value& d = json::Member(doc, "desktop");
  if (d.isArray() && d.size() == 4) {
    DisplayRect r{json::AsInt(json::Element(d, 0)), json::AsInt(json::Element(d, 1)),
                  json::AsInt(json::Element(d, 2)), json::AsInt(json::Element(d, 3))};
    if (r.right > r.left && r.bottom > r.top) c.desktop = r;
  }
  return c;
}

class SimInputInjector final : public IInputInjector {
 public:
  SimInputInjector(std::shared_ptr<SimSink> sink, const SimConfig& cfg)
      : m_Sink(std::move(sink)),
        m_Swap(cfg.swapButtons),
        m_Desktop(cfg.desktop),
        m_X(cfg.cursorX),
        m_Y(cfg.cursorY) {}

  unsigned SendInput(std::span<const Input> batch) override {
    if (batch.empty()) return 0;
    std::lock_guard lock(m_Lock);
    const uint64_t b = m_Sink->NextBatch();
    for (const Input& in : batch) {
      char line[256];
      int len;
      if (in.type == InputType::Keyboard) {
        len = std::snprintf(line, sizeof line,
                            "{\"ev\":\"key\",\"batch\":%" PRIu64 ",\"vk\":%u,\"scan\":%u,\"flags\":%u,"
                            "\"extra\":%" PRIu64 ",\"monoUs\":%" PRId64 "}\n",
                            b, in.ki.vk, in.ki.scan, in.ki.flags, in.ki.extraInfo, MonotonicUs());
        if (in.ki.vk < 256) m_Keys[in.ki.vk] = (in.ki.flags & KEYEVENTF_KEYUP) == 0;
      } else {
        len = std::snprintf(line, sizeof line,
                            "{\"ev\":\"mouse\",\"batch\":%" PRIu64 ",\"dx\":%d,\"dy\":%d,\"data\":%d,"
                            "\"flags\":%u,\"extra\":%" PRIu64 ",\"monoUs\":%" PRId64 "}\n",
                            b, in.mi.dx, in.mi.dy, in.mi.mouseData, in.mi.flags, in.mi.extraInfo, MonotonicUs());
        MoveCursor(in.mi);
      }
      m_Sink->Write(line, len);
    }
    return static_cast<unsigned>(batch.size());
  }

  uint16_t VkToScan(uint16_t vk) override { return VkToScan1(vk); }
  uint64_t MessageExtraInfo() override { return 0; }

  bool GetCursorPos(int32_t& x, int32_t& y) override {
    std::lock_guard lock(m_Lock);
    x = m_X;
    y = m_Y;
    return true;
  }

  bool SetCursorPos(int32_t x, int32_t y) override {
    std::lock_guard lock(m_Lock);
    m_X = x;
    m_Y = y;
    char line[128];
    const int len = std::snprintf(line, sizeof line, "{\"ev\":\"cursor\",\"x\":%d,\"y\":%d,\"monoUs\":%" PRId64
                                  "}\n", x, y, MonotonicUs());
    m_Sink->Write(line, len);
    return true;
  }

  bool IsKeyDown(uint16_t vk) override {
    std::lock_guard lock(m_Lock);
    return vk < 256 && m_Keys[vk];
  }
  bool ButtonsSwapped() override { return m_Swap; }

 private:
  // Absolute units land on the virtual desktop as the desktop would place them.
  void MoveCursor(const MouseInput& mi) {
    if (!(mi.flags & MOUSEEVENTF_MOVE)) return;
    if (mi.flags & MOUSEEVENTF_ABSOLUTE) {
      const int64_t w = m_Desktop.right - m_Desktop.left;
      const int64_t h = m_Desktop.bottom - m_Desktop.top;
      m_X = m_Desktop.left + static_cast<int32_t>(mi.dx * w / (kAbsoluteMax + 1));
      m_Y = m_Desktop.top + static_cast<int32_t>(mi.dy * h / (kAbsoluteMax + 1));
    } else {
      m_X += mi.dx;
      m_Y += mi.dy;
    }
  }

  std::shared_ptr<SimSink> m_Sink;
  const bool m_Swap;
  const DisplayRect m_Desktop;
  std::mutex m_Lock;  // guards the cursor and the key state
  int32_t m_X;
  int32_t m_Y;
  std::bitset<256> m_Keys;
};

class SimDigitizer final : public IVirtualDigitizer {
 public:
  SimDigitizer(std::shared_ptr<SimSink> sink, bool present) : m_Sink(std::move(sink)), m_Present(present) {}
  bool Open() override {
    m_Open = m_Present;
    return m_Open;
  }
  bool IsOpen() const override { return m_Open; }
  void Close() override { m_Open = false; }
  WriteResult Write(const VmReport& report, uint32_t /*timeoutMs*/) override {
    if (!m_Open) return WriteResult::Failed;
    static constexpr char kHex[] = "0123456789abcdef";
    char line[80 + 2 * kVmReportSize];
    int len = std::snprintf(line, sizeof line, "{\"ev\":\"vm\",\"report\":\"");
    for (uint8_t b : report) {
      line[len++] = kHex[b >> 4];
      line[len++] = kHex[b & 0xF];
    }
    len += std::snprintf(line + len, sizeof line - static_cast<size_t>(len), "\",\"monoUs\":%" PRId64 "}\n",
                         MonotonicUs());
    m_Sink->Write(line, len);
    return WriteResult::Ok;
  }

 private:
  std::shared_ptr<SimSink> m_Sink;
  const bool m_Present;
  std::atomic<bool> m_Open{false};
};

class SimPointerInjector final : public IPointerInjector {
 public:
  SimPointerInjector(std::shared_ptr<SimSink> sink, bool available)
      : m_Sink(std::move(sink)), m_Available(available) {}
  bool Init() override { return m_Available; }
  void Inject(const PenPointerRecord& r) override {
    char line[256];
    const int len = std::snprintf(
        line, sizeof line,
        "{\"ev\":\"pointer\",\"flags\":%u,\"x\":%d,\"y\":%d,\"penFlags\":%u,\"penMask\":%u,"
        "\"pressure\":%u,\"tiltX\":%d,\"tiltY\":%d,\"pc\":%" PRId64 ",\"monoUs\":%" PRId64 "}\n",
        r.pointerFlags, r.x, r.y, r.penFlags, r.penMask, r.pressure, r.tiltX, r.tiltY, r.performanceCount,
        MonotonicUs());
    m_Sink->Write(line, len);
  }

 private:
  std::shared_ptr<SimSink> m_Sink;
  const bool m_Available;
};

}  // namespace

InjectSeams CreateSimInjectSeams(const std::filesystem::path& simDir) {
  const SimConfig cfg = ReadConfig(simDir / kSimInjectConfigFile);
  auto sink = std::make_shared<SimSink>(simDir / kSimInjectedFile, cfg.injectedLimit);
  InjectSeams seams;
  if (cfg.keyboardMouseOnX11) seams.input = CreateXTestInputInjector();
  seams.outputChoice = seams.input ? "keyboard and mouse output: XTest on the X display (simulated devices)"
                                   : "keyboard and mouse output: simulated";
  if (!seams.input) seams.input = std::make_unique<SimInputInjector>(sink, cfg);
  seams.digitizer = std::make_unique<SimDigitizer>(sink, cfg.digitizer);
  seams.pointer = std::make_unique<SimPointerInjector>(sink, cfg.pointer);
  return seams;
}

}  // namespace platform
