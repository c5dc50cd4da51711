// The real penhost and wintab-probe against peers that misbehave or belong to
// another user: a runtime folder made by someone else, a window socket of
// another user, clients that send half a request, a FIFO named as the key
// configuration, a peer that keeps a mailbox's slot lock, and a "Penhost"
// window that answers without a reply section.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/identity.h"
#include "foundation/json_helpers.h"
#include "foundation/local_mail.h"
#include "platform/core/file_io.h"
#include "platform/ipc/mail_wire.h"
#include "platform/ipc/slot_lock.h"
#include "platform/window/endpoint.h"
#include "tests/e2e/hostile_peers.h"
#include "tests/e2e/injected_log.h"
#include "tests/e2e/penhost_world.h"
#include "tests/e2e/probe_process.h"
#include "tests/support/copy_data_window.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using testing_support::ChildProcess;
using testing_support::WaitUntil;

constexpr uid_t kOtherUid = 4242;  // the second user of the machine
constexpr int kReplyDevList = 257;

std::string ReadText(const fs::path& file) { return platform::ReadWholeFile(file).value_or(""); }

// Points PENSUITE_RUNTIME_DIR at `dir` for this process and its children.
class RuntimeDirOverride {
 public:
  explicit RuntimeDirOverride(const fs::path& dir) {
    const char* old = std::getenv("PENSUITE_RUNTIME_DIR");
    if (old) m_Old = old;
    setenv("PENSUITE_RUNTIME_DIR", dir.c_str(), 1);
  }
  ~RuntimeDirOverride() {
    if (m_Old.empty()) unsetenv("PENSUITE_RUNTIME_DIR");
    else setenv("PENSUITE_RUNTIME_DIR", m_Old.c_str(), 1);
  }

 private:
  std::string m_Old;
};

// A runtime folder another user made (or could have planted objects in) is
// refused with a message, and nothing of Penhost's is created in it.
TEST(PenhostRuntimeFolder, AFolderThatIsNotOursPrivateAndRealIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to stand in for a second user";
  struct Case {
    const char* name;
    void (*make)(const fs::path& dir, const fs::path& spare);
    const char* why;
  };
  const Case cases[] = {
      {"another user's open folder",
       [](const fs::path& dir, const fs::path&) {
         fs::create_directory(dir);
         ASSERT_EQ(chown(dir.c_str(), kOtherUid, kOtherUid), 0);
         ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
       },
       "belongs to user 4242"},
      {"another user's private folder",
       [](const fs::path& dir, const fs::path&) {
         fs::create_directory(dir);
         ASSERT_EQ(chown(dir.c_str(), kOtherUid, kOtherUid), 0);
         ASSERT_EQ(chmod(dir.c_str(), 0700), 0);
       },
       "belongs to user 4242"},
      {"a symbolic link to a folder",
       [](const fs::path& dir, const fs::path& spare) {
         fs::create_directory(spare);
         ASSERT_EQ(chmod(spare.c_str(), 0700), 0);
         fs::create_directory_symlink(spare, dir);
       },
       "is a symbolic link"},
      {"a file", [](const fs::path& dir, const fs::path&) { std::ofstream(dir) << "x"; }, "is not a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir tmp;
    const fs::path dir = tmp.path() / "run";
    const fs::path spare = tmp.path() / "spare";
    c.make(dir, spare);
    ProgramFolder programs{{"penhost"}};
    RuntimeDirOverride runtime(dir);
    const fs::path out = tmp.path() / "penhost.out";
    ChildProcess penhost(programs.Program("penhost"), {}, {}, out);
    const auto code = penhost.WaitExit(15000);
    ASSERT_TRUE(code.has_value());
    EXPECT_NE(*code, 0) << "a refused start is a failure for scripts and service managers";
    const std::string text = ReadText(out);
    EXPECT_NE(text.find("the runtime folder cannot be used"), std::string::npos) << text;
    EXPECT_NE(text.find(c.why), std::string::npos) << text;
    EXPECT_NE(programs.DriverLog().find("penhost does not start"), std::string::npos);
    // Nothing was made in the folder (or where the link points).
    std::error_code ec;
    for (const fs::path& d : {dir, spare}) {
      if (fs::is_directory(d, ec)) EXPECT_TRUE(fs::is_empty(d, ec)) << d;
    }
  }
}

// A listening socket of user kOtherUid in a child process: whatever connects
// is accepted, and the number of bytes it sent is written to `report`.
pid_t ServeAsOtherUser(const fs::path& socketPath, int report) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // Only system calls from here on: this is a fork of a threaded process.
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, socketPath.c_str(), sizeof(addr.sun_path) - 1);
  // Bound as root in our folder; the kernel records the listener's user at listen().
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) _exit(1);
  if (setresgid(kOtherUid, kOtherUid, kOtherUid) != 0 || setresuid(kOtherUid, kOtherUid, kOtherUid) != 0) _exit(1);
  if (listen(fd, 4) != 0) _exit(1);
  const char ready = 'r';
  if (write(report, &ready, 1) != 1) _exit(1);
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, 20000) <= 0) _exit(0);
  const int conn = accept(fd, nullptr, nullptr);
  long got = 0;
  char buffer[256];
  pollfd c{conn, POLLIN, 0};
  while (poll(&c, 1, 2000) > 0) {
    const ssize_t n = read(conn, buffer, sizeof buffer);
    if (n <= 0) break;
    got += n;
  }
  if (write(report, &got, sizeof got) != sizeof got) _exit(1);
  _exit(0);
}

// The Wintab client sends nothing to a window whose socket belongs to
// another user, as the server answers nothing to another user's client.
TEST(PenhostRuntimeFolder, WintabClientSendsNothingToAnotherUsersSocket) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to stand in for a second user";
  testing_support::ScopedRuntimeDir runtime;
  testing_support::TempDir tmp;
  ProgramFolder programs{{"wintab-probe"}};
  const fs::path windows = runtime.path() / "windows";
  fs::create_directory(windows);
  ASSERT_EQ(chmod(windows.c_str(), 0700), 0);

  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t server = ServeAsOtherUser(windows / "planted.sock", report[1]);
  ASSERT_GT(server, 0);
  char ready = 0;
  ASSERT_EQ(read(report[0], &ready, 1), 1);

  // A window entry naming that socket, with Penhost's property, held live.
  const uint64_t handle = static_cast<uint64_t>(server) << 32 | 1;
  char name[17];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(handle));
  fs::rename(windows / "planted.sock", windows / (std::string(name) + ".sock"));
  const int lock = open((windows / (std::string(name) + ".lock")).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(lock, 0);
  struct flock hold {};
  hold.l_type = F_WRLCK;
  hold.l_whence = SEEK_SET;
  ASSERT_EQ(fcntl(lock, F_OFD_SETLK, &hold), 0);
  Json::Value entry(Json::objectValue);
  entry["handle"] = Json::UInt64(handle);
  entry["pid"] = static_cast<Json::UInt>(server);
  entry["class"] = "PenhostMainWnd";
  entry["title"] = "";
  entry["messageOnly"] = true;
  entry["props"][foundation::kPropPenhostAppWnd] = Json::UInt64(foundation::kSuiteMarker);
  ASSERT_TRUE(platform::ReplaceFileAtomically(windows / (std::string(name) + ".wnd"),
                                              foundation::json::ToCompact(entry)));

  {
    ProbeProcess probe(programs.Program("wintab-probe"), tmp.path() / "probe.out");
    const Json::Value answer = probe.Ask("info W 1 0");
    EXPECT_TRUE(answer.isMember("error")) << answer.toStyledString();
  }
  long got = -1;
  EXPECT_EQ(read(report[0], &got, sizeof got), static_cast<ssize_t>(sizeof got));
  EXPECT_EQ(got, 0) << "the request went to another user's socket";
  int status = 0;
  waitpid(server, &status, 0);
  close(lock);
  close(report[0]);
  close(report[1]);
}

class PenhostHostileTest : public PenhostWorld {
 protected:
  // Command 2 answered with the device list: the command worker is free.
  bool DevListAnswered(size_t count) {
    return WaitUntil(
        [&] {
          size_t n = 0;
          for (const Json::Value& m : Mails()) n += foundation::json::GetInt(m, "cmd", -1) == kReplyDevList;
          return n >= count;
        },
        kFoundLimitMs);
  }
  // Penhost's published window once it is up; 0 when it never came.
  static platform::WindowHandle WaitPenhostWindow() {
    platform::WindowHandle penhost = 0;
    WaitUntil([&] {
      penhost = platform::FindWindowByProp(foundation::kPropPenhostAppWnd, foundation::kSuiteMarker);
      return penhost != 0;
    });
    return penhost;
  }
};

// Clients that connect to Penhost's window and send half a request, or
// nothing, hold up no other client: wintab-probe is answered at once.
TEST_F(PenhostHostileTest, HalfRequestClientsDoNotHoldUpAWorkingOne) {
  ProgramFolder probes{{"wintab-probe"}};
  StartPenhost();
  const platform::WindowHandle penhost = WaitPenhostWindow();
  ASSERT_NE(penhost, 0u);
  ProbeProcess probe(probes.Program("wintab-probe"), m_Dir.path() / "probe.out");

  char name[24];
  std::snprintf(name, sizeof name, "%016llx.sock", static_cast<unsigned long long>(penhost));
  const fs::path socketPath = m_Runtime.path() / "windows" / name;
  std::vector<int> stalled;
  for (int i = 0; i < 30; ++i) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, socketPath.c_str(), sizeof(addr.sun_path) - 1);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    const uint8_t half[20] = {0x50, 0x57, 0x4E, 0x44, 2};  // the magic and part of the kind
    if (i % 2 == 0) ASSERT_EQ(write(fd, half, sizeof half), static_cast<ssize_t>(sizeof half));
    stalled.push_back(fd);
  }
  // Within the probe's own 5-second request time-out.
  const Json::Value answer = probe.Ask("info W 1 4");
  EXPECT_EQ(answer["result"].asInt(), 101) << answer.toStyledString();
  EXPECT_EQ(answer["nDataSize"].asUInt(), 432u);

  // The stalled connections are dropped once their time is up.
  for (int fd : stalled) {
    pollfd p{fd, POLLIN, 0};
    EXPECT_EQ(poll(&p, 1, 10000), 1);
    char byte;
    EXPECT_EQ(read(fd, &byte, 1), 0);
    close(fd);
  }
  EXPECT_TRUE(m_Penhost->Running());
}

// Wintab requests that take their whole time: `count` of them from `probe`;
// the time they took, once each was answered.
std::chrono::milliseconds TimeWintabRequests(ProbeProcess& probe, int count) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < count; ++i) {
    const Json::Value answer = probe.Ask("info W 1 4");
    EXPECT_EQ(answer["result"].asInt(), 101) << answer.toStyledString();
  }
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

// The probe's own time-out for one request.
constexpr std::chrono::seconds kProbeRequestLimit{5};

// Thirty clients that stopped reading their answers (and connect anew when
// closed) hold up no other client: each is closed as soon as an answer cannot
// be written, and twenty Wintab requests take less than the probe's time-out
// for one, where each waited up to a second for a client.
TEST_F(PenhostHostileTest, ClientsThatDoNotReadTheirAnswersAreClosedAndHoldUpNoOne) {
  ProgramFolder probes{{"wintab-probe"}};
  StartPenhost();
  const platform::WindowHandle penhost = WaitPenhostWindow();
  ASSERT_NE(penhost, 0u);
  ProbeProcess probe(probes.Program("wintab-probe"), m_Dir.path() / "probe.out");

  constexpr int kClients = 30;
  std::vector<std::unique_ptr<NonReadingClient>> clients;
  for (int i = 0; i < kClients; ++i)
    clients.push_back(std::make_unique<NonReadingClient>(WindowSocket(m_Runtime.path(), penhost), penhost, true));
  // They are under way: the first has filled its answers' room.
  EXPECT_TRUE(WaitUntil(
      [&] {
        for (const auto& c : clients)
          if (c->Stuck() || c->Closed() > 0) return true;
        return false;
      },
      60000));
  const std::chrono::milliseconds took = TimeWintabRequests(probe, 20);
  EXPECT_LT(took, kProbeRequestLimit) << took.count() << " ms";
  EXPECT_TRUE(WaitUntil(
      [&] {
        for (const auto& c : clients)
          if (c->Closed() == 0) return false;
        return true;
      },
      60000));
  clients.clear();
  EXPECT_TRUE(m_Penhost->Running());
}

// Every Wintab request is traced to the monitor; one that never answers
// delays no answer: ten requests take less than the probe's time-out for one.
TEST_F(PenhostHostileTest, AMonitorThatNeverAnswersDelaysNoWintabAnswer) {
  ProgramFolder probes{{"wintab-probe"}};
  SilentMonitor monitor;  // before Penhost, which looks for it as it starts
  StartPenhost();
  ProbeProcess probe(probes.Program("wintab-probe"), m_Dir.path() / "probe.out");
  // Each request that waited on the monitor took a second.
  const std::chrono::milliseconds took = TimeWintabRequests(probe, 10);
  EXPECT_LT(took, kProbeRequestLimit) << took.count() << " ms";
  EXPECT_TRUE(m_Penhost->Running());
}

// A key configuration path naming a FIFO is refused without waiting for a
// writer; the commands after it are handled.
TEST_F(PenhostHostileTest, AFifoAsTheKeyConfigurationDoesNotStopCommands) {
  const fs::path fifo = m_Dir.path() / "EKeySetting.dt";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  StartPenhost();
  SendToPenhost(KeyConfigCommand(fifo, kPenpanelMail));
  Command(2, R"({"Brand":"NORVI"})");
  EXPECT_TRUE(DevListAnswered(1)) << m_Programs.DriverLog();
  EXPECT_TRUE(WaitForLog("EKeySetting.dt not loaded")) << m_Programs.DriverLog();
  struct stat st {};
  ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A peer that stops while it holds Penpanel's slot lock freezes no sender:
// Penhost logs the wait, and its reply arrives once the lock is free.
TEST_F(PenhostHostileTest, AHeldSlotLockDelaysTheReplyButLosesNothing) {
  StartPenhost();
  int error = 0;
  auto slot = platform::SlotLock::Open(platform::mail::FormatMailName(kPenpanelMail), error);
  ASSERT_TRUE(slot) << error;
  ASSERT_TRUE(slot->Lock());
  Command(2, R"({"Brand":"NORVI"})");
  EXPECT_TRUE(WaitForLog(std::string("mailbox ") + kPenpanelMail + ": slot lock not had")) << m_Programs.DriverLog();
  EXPECT_TRUE(m_Penhost->Running());
  slot->Unlock();
  EXPECT_TRUE(DevListAnswered(1)) << m_Programs.DriverLog();
}

// A window with Penhost's property that answers requests but has no reply
// section: wintab-probe says so and carries on.
TEST(WintabProbe, ASuccessWithoutAReplySectionIsReportedNotACrash) {
  testing_support::ScopedRuntimeDir runtime;
  testing_support::TempDir tmp;
  ProgramFolder programs{{"wintab-probe"}};
  testing_support::CopyDataWindow fakePenhost(
      "FakePenhost", std::make_pair(std::string(foundation::kPropPenhostAppWnd), uint64_t{foundation::kSuiteMarker}));
  ProbeProcess probe(programs.Program("wintab-probe"), tmp.path() / "probe.out");
  for (const char* command : {"info W 1 4", "get 1", "packets get 1 4", "open 1 1", "raw zz"}) {
    const Json::Value answer = probe.Ask(command);
    EXPECT_TRUE(answer.isObject()) << command;
  }
  const Json::Value info = probe.Ask("info W 1 4");
  EXPECT_NE(info["error"].asString().find("reply section cannot be opened"), std::string::npos)
      << info.toStyledString();
  EXPECT_TRUE(probe.child().Running());
}

}  // namespace
}  // namespace e2e
