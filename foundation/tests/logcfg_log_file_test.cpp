#include "foundation/log_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "foundation/tests/logcfg_zip_writer.h"
#include "platform/core/clock.h"
#include "tests/support/temp_dir.h"

namespace foundation {
namespace {
namespace fs = std::filesystem;
using logcfg_test::ReadFileBytes;
using logcfg_test::WriteFileBytes;

std::chrono::system_clock::time_point Utc(int y, unsigned mo, unsigned d, int h, int mi, int s) {
  using namespace std::chrono;
  return sys_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s};
}

// TZ set for the life of the object (and restored after it).
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) m_Old = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (m_Old) setenv("TZ", m_Old->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> m_Old;
};

// A program folder of its own, the manual clock at a fixed instant and a
// fixed time zone (UTC+8) for the names and stamps below.
class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Clock = std::make_shared<platform::ManualClock>(Utc(2024, 5, 20, 2, 0, 0));
    platform::InstallClock(m_Clock);
  }
  void TearDown() override { platform::InstallClock(std::make_shared<platform::SystemClock>()); }

  const fs::path& ProgramDir() const { return m_Dir.path(); }
  void SwitchOn() const { WriteFileBytes(ProgramDir() / kLogSwitchFileName, ""); }
  // "<stamp>.txt" of a time `minutesAgo` before the clock's now.
  std::string OldName(const std::string& title, int minutesAgo) const {
    return title + FormatLogStamp(m_Clock->Now() - std::chrono::minutes(minutesAgo)) + ".txt";
  }
  static std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& item : fs::directory_iterator(folder)) names.insert(item.path().filename().string());
    return names;
  }

  ScopedTimeZone m_Zone{"<+08>-8"};
  testing_support::TempDir m_Dir;
  std::shared_ptr<platform::ManualClock> m_Clock;
};

TEST(LogStampTest, ShowsTheLocalTimeAndCarriesIntoTheDate) {
  struct Case {
    const char* zone;
    std::chrono::system_clock::time_point utc;
    const char* stamp;
  } cases[] = {
      {"UTC0", Utc(2024, 5, 20, 2, 3, 4), "2024-05-20-02-03-04"},
      {"<+08>-8", Utc(2024, 5, 20, 2, 3, 4), "2024-05-20-10-03-04"},
      {"<+08>-8", Utc(2023, 11, 14, 16, 0, 0), "2023-11-15-00-00-00"},
      {"<+08>-8", Utc(2024, 2, 28, 16, 0, 0), "2024-02-29-00-00-00"},
      {"<+08>-8", Utc(2023, 12, 31, 16, 0, 0), "2024-01-01-00-00-00"},
      {"<-05>5", Utc(2024, 1, 1, 3, 0, 0), "2023-12-31-22-00-00"},
      // Summer time of a zone that has it.
      {"CET-1CEST,M3.5.0,M10.5.0/3", Utc(2024, 7, 1, 12, 0, 0), "2024-07-01-14-00-00"},
      {"CET-1CEST,M3.5.0,M10.5.0/3", Utc(2024, 1, 1, 12, 0, 0), "2024-01-01-13-00-00"},
      {"UTC0", Utc(1969, 12, 31, 23, 59, 59) + std::chrono::milliseconds(999), "1969-12-31-23-59-59"},
  };
  for (const Case& c : cases) {
    ScopedTimeZone zone(c.zone);
    EXPECT_EQ(FormatLogStamp(c.utc), c.stamp) << c.zone;
  }
}

TEST_F(LogFileTest, WithoutTheSwitchFileNothingIsCreated) {
  // A folder of that name is not the switch file.
  fs::create_directory(ProgramDir() / kLogSwitchFileName);
  CLogFile log(ProgramDir(), "penfetch");
  EXPECT_FALSE(log.IsLogEnabled());
  EXPECT_FALSE(log.Open(BuildDriverLogPath(ProgramDir())));
  EXPECT_FALSE(log.Open({}, true));
  EXPECT_FALSE(log.WriteLog("dropped"));
  EXPECT_FALSE(log.WriteLogA("dropped"));
  EXPECT_FALSE(fs::exists(ProgramDir() / "Log"));

  // Forced, the log opens all the same.
  EXPECT_TRUE(log.Open(BuildDriverLogPath(ProgramDir()), false, true));
  EXPECT_TRUE(log.IsOpen());
}

TEST_F(LogFileTest, WritesStampedCrlfLinesToTheDriverPath) {
  SwitchOn();
  CLogFile log(ProgramDir(), "penhost");
  fs::path path = BuildDriverLogPath(ProgramDir());
  EXPECT_EQ(path, ProgramDir() / "Log" / "Driver" / "2024-05-20-10-00-00.txt");
  ASSERT_TRUE(log.Open(path));
  ASSERT_TRUE(log.Open(ProgramDir() / "other.txt"));  // already open: kept
  EXPECT_EQ(log.FilePath(), path);

  EXPECT_TRUE(log.WriteLog("版本号:1.0"));
  m_Clock->Advance(std::chrono::seconds(61));
  EXPECT_TRUE(log.WriteLogA("cmd:penhost \xff raw"));
  EXPECT_EQ(ReadFileBytes(path),
            "2024-05-20-10-00-00:版本号:1.0\r\n"
            "2024-05-20-10-01-01:cmd:penhost \xff raw\r\n");
}

TEST_F(LogFileTest, DefaultNameFormUsesTheExecutableTitle) {
  SwitchOn();
  CLogFile log(ProgramDir(), "penfetch");
  ASSERT_TRUE(log.Open({}, true));
  EXPECT_EQ(log.FilePath(), ProgramDir() / "Log" / "penfetch2024-05-20-10-00-00.txt");
}

TEST_F(LogFileTest, ASecondRunInTheSameSecondAppends) {
  SwitchOn();
  fs::path path = BuildDriverLogPath(ProgramDir());
  {
    CLogFile first(ProgramDir(), "penhost");
    ASSERT_TRUE(first.Open(path));
    first.WriteLogA("first");
  }
  CLogFile second(ProgramDir(), "penhost");
  ASSERT_TRUE(second.Open(path));
  second.WriteLogA("second");
  EXPECT_EQ(ReadFileBytes(path),
            "2024-05-20-10-00-00:first\r\n2024-05-20-10-00-00:second\r\n");
}

TEST_F(LogFileTest, OpeningKeepsTheTwentyNewestLogsAndOtherFiles) {
  SwitchOn();
  fs::path folder = ProgramDir() / "Log" / "Driver";
  fs::create_directories(folder);
  std::vector<int> ages(25);
  for (int i = 0; i < 25; ++i) ages[i] = 10 + i * 90;  // minutes; crosses several dates
  std::shuffle(ages.begin(), ages.end(), std::mt19937(7));
  for (int age : ages) WriteFileBytes(folder / OldName("", age), "old");
  const std::set<std::string> others = {"notes.txt", "2024-05-20.txt", "2024-05-20-09-00-00.log"};
  for (const std::string& name : others) WriteFileBytes(folder / name, "keep");

  CLogFile log(ProgramDir(), "penhost");
  ASSERT_TRUE(log.Open(BuildDriverLogPath(ProgramDir())));

  std::set<std::string> expected = others;
  for (int i = 0; i < 20; ++i) expected.insert(OldName("", 10 + i * 90));
  expected.insert(log.FilePath().filename().string());
  EXPECT_EQ(Names(folder), expected);
}

// The shared "Log" folder holds logs of several programs: age decides, not the
// program title at the front of the name.
TEST_F(LogFileTest, CleanupOfTheSharedFolderGoesByStamp) {
  SwitchOn();
  fs::path folder = ProgramDir() / "Log";
  fs::create_directories(folder);
  for (int i = 0; i < 12; ++i) WriteFileBytes(folder / OldName("zeta", 1000 + i), "old");
  for (int i = 0; i < 12; ++i) WriteFileBytes(folder / OldName("alpha", 10 + i), "new");

  CLogFile log(ProgramDir(), "penfetch");
  ASSERT_TRUE(log.Open({}, true));

  std::set<std::string> expected = {log.FilePath().filename().string()};
  for (int i = 0; i < 12; ++i) expected.insert(OldName("alpha", 10 + i));
  for (int i = 0; i < 8; ++i) expected.insert(OldName("zeta", 1000 + i));
  EXPECT_EQ(Names(folder), expected);
}

TEST_F(LogFileTest, AFolderThatCannotBeMadeLeavesTheLogClosed) {
  SwitchOn();
  WriteFileBytes(ProgramDir() / "Log", "a file where the folder should be");
  CLogFile log(ProgramDir(), "penhost");
  EXPECT_FALSE(log.Open(BuildDriverLogPath(ProgramDir())));
  EXPECT_FALSE(log.IsOpen());
  EXPECT_FALSE(log.WriteLog("dropped"));
}

TEST_F(LogFileTest, ConcurrentWritersNeverInterleave) {
  SwitchOn();
  CLogFile log(ProgramDir(), "penhost");
  ASSERT_TRUE(log.Open(BuildDriverLogPath(ProgramDir())));
  constexpr int kThreads = 8;
  constexpr int kLines = 400;
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([&log, t] {
      for (int i = 0; i < kLines; ++i) {
        // Lines of one repeated letter and varying length: any mix shows.
        std::string text(1 + (i * 37) % 3000, static_cast<char>('a' + t));
        if (i % 2) log.WriteLog(text); else log.WriteLogA(text);
      }
    });
  }
  for (std::thread& w : writers) w.join();

  std::string bytes = ReadFileBytes(log.FilePath());
  const std::string stamp = "2024-05-20-10-00-00:";
  int count = 0;
  for (size_t pos = 0; pos < bytes.size(); ++count) {
    size_t end = bytes.find("\r\n", pos);
    ASSERT_NE(end, std::string::npos);
    std::string text = bytes.substr(pos, end - pos);
    ASSERT_TRUE(text.starts_with(stamp)) << "line " << count;
    text.erase(0, stamp.size());
    ASSERT_FALSE(text.empty()) << "line " << count;
    EXPECT_EQ(text.find_first_not_of(text[0]), std::string::npos) << "line " << count;
    pos = end + 2;
  }
  EXPECT_EQ(count, kThreads * kLines);
}

// Sets an environment variable for one scope; unset when `value` is null.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : m_Name(name) {
    if (const char* old = std::getenv(name)) m_Old = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (m_Old) setenv(m_Name, m_Old->c_str(), 1);
    else unsetenv(m_Name);
  }

 private:
  const char* m_Name;
  std::optional<std::string> m_Old;
};

TEST(UserLogFolderTest, StateHomeOrItsDefaultWithTheBrand) {
  struct Case {
    const char* state;
    const char* home;
    const char* folder;
  } cases[] = {
      {"/var/tmp/state", "/home/ann", "/var/tmp/state/NORVI"},
      {nullptr, "/home/ann", "/home/ann/.local/state/NORVI"},
      {"", "/home/ann", "/home/ann/.local/state/NORVI"},
      {"relative/state", "/home/ann", "/home/ann/.local/state/NORVI"},  // only absolute paths count
  };
  for (const Case& c : cases) {
    ScopedEnv state("XDG_STATE_HOME", c.state);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(UserLogBaseDir(), fs::path(c.folder)) << (c.state ? c.state : "(unset)");
  }
}

// A program folder this process cannot write (an installed one; here one that is gone) sends the logs, and
// the look for the switch file, to the user's folder with the same layout below it.
TEST_F(LogFileTest, UnwritableProgramFolderLogsBelowTheUserFolder) {
  testing_support::TempDir state;
  ScopedEnv env("XDG_STATE_HOME", state.path().c_str());
  const fs::path user = state.path() / "NORVI";
  EXPECT_EQ(LogBaseDir(ProgramDir()), ProgramDir());
  const fs::path gone = ProgramDir() / "gone";
  EXPECT_EQ(LogBaseDir(gone), user);
  EXPECT_EQ(BuildDriverLogPath(gone), user / "Log" / "Driver" / "2024-05-20-10-00-00.txt");

  CLogFile log(gone, "penfetch");
  EXPECT_FALSE(log.IsLogEnabled());
  fs::create_directories(user);
  WriteFileBytes(user / kLogSwitchFileName, "");
  EXPECT_TRUE(log.IsLogEnabled());
  ASSERT_TRUE(log.Open({}, true));
  EXPECT_EQ(log.FilePath(), user / "Log" / "penfetch2024-05-20-10-00-00.txt");
  EXPECT_FALSE(fs::exists(gone));
  // The user's switch file also switches on a writable program folder's log, which stays there.
  CLogFile local(ProgramDir(), "penhost");
  EXPECT_TRUE(local.IsLogEnabled());
  ASSERT_TRUE(local.Open(BuildDriverLogPath(ProgramDir())));
  EXPECT_EQ(local.FilePath().parent_path(), ProgramDir() / "Log" / "Driver");
}

}  // namespace
}  // namespace foundation
