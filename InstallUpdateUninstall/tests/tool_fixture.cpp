/*
 * Gives tests a disposable system root, stand-alone installer files, files that resist deletion,
 * temporary user accounts and a window that remembers what it was asked. ScopedRoot swaps the
 * process-wide paths and suite configuration for its lifetime, so two of them must not overlap.
 * Payload items pass through TestPayload, MakeZip and WriteModule to end up in one installer file.
 * UndeletableFile and ThrowawayUser change state outside the process, choose their way by the
 * effective user id, and undo the change in their destructors.
 */
#include "InstallUpdateUninstall/tests/tool_fixture.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <pwd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "InstallUpdateUninstall/common/suite_config.h"
#include "foundation/tests/logcfg_zip_writer.h"
#include "tests/support/child_process.h"

namespace tool_test {
namespace fs = std::filesystem;

Json::Value ShippedConfig() {
  Json::Value c(Json::objectValue);
  c["BrandName"] = "NORVI";
  c["ProjectName"] = "Penpanel";
  c["DisplayName"] = "NORVI Tablet";
  c["Publisher"] = "NORVI";
  c["RegDisplayVersion"] = "1.0.0";
  c["Mail_CfgApp"] = "NORVI_CfgAppMail_test";
  c["KeyboardMode"] = 0;
  return c;
}

ScopedRoot::ScopedRoot(bool systemWide) {
  tools::InstallSystemPaths(tools::MakeSystemPaths(m_Dir.path(), systemWide));
  tools::SetSuiteConfig(ShippedConfig());
}

// The body runs before m_Dir is destroyed, so its path can still be used here. Paths then point at
// a "gone" subfolder instead of the root the test worked in.
ScopedRoot::~ScopedRoot() {
  tools::SetSuiteConfig(Json::Value());
  tools::InstallSystemPaths(tools::MakeSystemPaths(m_Dir.path() / "gone", false));
}

const tools::SystemPaths& ScopedRoot::paths() const { return tools::Paths(); }

// Builds the archive in a temporary file and reads it back, since the writer works on files. The
// bytes are in the returned string before `dir` goes out of scope. A failed write gives an empty
// string.
std::string MakeZip(const std::vector<ZipItem>& items) {
  testing_support::TempDir dir;
  std::vector<logcfg_test::ZipItem> zipItems;
  for (const auto& item : items) zipItems.push_back({item.name, item.data, true});
  fs::path file = dir.path() / "a.zip";
  if (!logcfg_test::WriteZip(file, zipItems)) return {};
  return ReadFile(file);
}

// The map hands out its entries sorted by key, so "CFGDATA/186" lands in the archive before
// "ZIP/176" whatever order the caller used.
void WriteModule(const fs::path& file, const std::map<std::string, std::string>& resources) {
  std::vector<ZipItem> items;
  for (const auto& [name, data] : resources) items.push_back({name, data});
  // The literal is split after \x7f because a hex escape takes in every hex digit that follows,
  // and the E of ELF is one.
  WriteFile(file, std::string("\x7f" "ELF not really a program\n") + MakeZip(items));
}

std::vector<ZipItem> TestPayload(const std::vector<ZipItem>& extra) {
  // the 32-bit and the 64-bit build: ELF class 1 and 2, one version
  auto wintab = [](char elfClass) {
    // Byte 4 of an ELF file is its class, so wintab(1) passes for a 32-bit library and wintab(2)
    // for a 64-bit one. The version text ends at a zero byte, which needs std::string(1, '\0'): a
    // plain "\0" literal would append nothing.
    return std::string("\x7f" "ELF", 4) + elfClass + std::string("PensuiteFileVersion:") + kTestWintabVersion +
           std::string(1, '\0') + "rest of the library";
  };
  std::vector<ZipItem> items = {
      {"penpanel", "#!/bin/sh\nexec sleep 30\n"},
      {"penhost", "penhost"},
      {"uninstall", "uninstall"},
      {"Res.rs", "res"},
      {"data.rs", "data"},
      {"shell.js", "[]"},
      {"libwintab32.so", wintab(2)},
      {"x86/", ""},
      {"x86/libwintab32.so", wintab(1)},
      {"x64/", ""},
      {"x64/libwintab32.so", wintab(2)},
      {"driver/udev/70-norvi-tablet.rules", "KERNEL==\"uinput\", TAG+=\"uaccess\"\n"},
  };
  // Extra items are appended without a check for equal names, so an extra "penhost" becomes a
  // second entry and does not replace the first.
  items.insert(items.end(), extra.begin(), extra.end());
  return items;
}

void WriteInstaller(const fs::path& file, const std::vector<ZipItem>& payload, const std::string& penkillArchive) {
  std::map<std::string, std::string> resources{{"ZIP/176", MakeZip(payload)}};
  // An empty archive leaves the key out altogether, so the module has no such resource instead of
  // one with no bytes.
  if (!penkillArchive.empty()) resources["CFGDATA/186"] = penkillArchive;
  WriteModule(file, resources);
}

// A file that cannot be opened reads as an empty string, the same as an empty file; a test that
// must tell them apart has to check for existence itself.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFile(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::vector<std::string> ListFiles(const fs::path& root) {
  std::vector<std::string> out;
  std::error_code ec;
  // The error_code overloads keep this from throwing on a missing root, which gives an empty list.
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    // is_directory() follows links, so without the is_symlink() test a link to a folder would be
    // dropped as if it were a folder.
    if (!it->is_directory() || it->is_symlink()) out.push_back(fs::relative(it->path(), root).string());
  }
  // Directory iteration has no defined order; sorting lets tests compare the list with a fixed
  // one.
  std::sort(out.begin(), out.end());
  return out;
}

namespace {

bool SetImmutable(const fs::path& file, bool on) {
  // Read-only access is enough for the flag calls, and it still works once the file is immutable,
  // when opening for writing would fail. That is why the same function can also clear the flag.
  int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    // Changes one bit of the flags just read, so the file's other attributes survive.
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  close(fd);
  return ok;
}

}  // namespace

// The superuser is not held back by folder permissions, hence the immutable flag. For other users
// deletion depends on write access to the folder, so mode 0555 there protects the file, and also
// blocks creating or removing its neighbours.
UndeletableFile::UndeletableFile(const fs::path& file) : m_File(file) {
  if (geteuid() == 0) {
    m_Immutable = m_Locked = SetImmutable(file, true);
  } else {
    m_Locked = chmod(file.parent_path().c_str(), 0555) == 0;
  }
}

// Undoes just what the constructor managed to do. The object has to end before the surrounding
// temporary folder is cleaned up, so declare it after that folder's owner. The folder gets mode
// 0755, not a remembered one.
UndeletableFile::~UndeletableFile() {
  if (m_Immutable) SetImmutable(m_File, false);
  if (m_Locked && !m_Immutable) chmod(m_File.parent_path().c_str(), 0755);
}

namespace {

constexpr int kUserToolTries = 50;  // another test may hold the user database's lock
constexpr int kUserToolLimitMs = 10000;
constexpr int kUserToolRetryMs = 100;
constexpr int kUserDatabaseLocked = 10;  // useradd and userdel: "can't update password file"

// Runs a user-database tool, retrying while the database is locked.
int RunUserTool(const std::string& tool, const std::vector<std::string>& args) {
  int code = -1;
  // Repeats for exit code 10 alone, up to 50 times with 100 ms pauses, so about 5 seconds of
  // sleeping plus the tool's own run time. A tool that cannot start or gives no exit code within
  // 10 seconds yields -1, which is not retried.
  for (int i = 0; i < kUserToolTries; ++i) {
    testing_support::ChildProcess child(tool, args);
    if (!child.Started()) return -1;
    code = child.WaitExit(kUserToolLimitMs).value_or(-1);
    if (code != kUserDatabaseLocked) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(kUserToolRetryMs));
  }
  return code;
}

}  // namespace

ThrowawayUser::ThrowawayUser() {
  static int made = 0;
  if (geteuid() != 0) {
    m_Why = "only the superuser can make a throwaway user";
    return;
  }
  if (!fs::exists("/usr/sbin/useradd") || !fs::exists(kSetpriv)) {
    m_Why = "useradd or setpriv is missing";
    return;
  }
  // Process id and counter keep names apart between parallel test programs and within one: process
  // 4321 makes pstest4321x0, then pstest4321x1.
  const std::string name = "pstest" + std::to_string(getpid()) + "x" + std::to_string(made++);
  const int code = RunUserTool("/usr/sbin/useradd", {"--system", "--no-create-home", "--user-group", "--shell",
                                                     "/usr/sbin/nologin", name});
  // getpwnam returns a pointer to storage that later lookups may overwrite, so the ids are copied
  // into members right away.
  const passwd* pw = code == 0 ? getpwnam(name.c_str()) : nullptr;
  if (pw == nullptr) {
    m_Why = "useradd could not make a user (exit code " + std::to_string(code) + ")";
    return;
  }
  m_Name = name;
  m_Uid = pw->pw_uid;
  m_Gid = pw->pw_gid;
}

ThrowawayUser::~ThrowawayUser() {
  // m_Name stays empty on the constructor's early returns, so userdel is not run for them.
  if (!m_Name.empty()) RunUserTool("/usr/sbin/userdel", {m_Name});
}

std::vector<std::string> ThrowawayUser::As(const std::vector<std::string>& command) const {
  // The list starts with setpriv's options and leaves out setpriv itself; the caller starts
  // kSetpriv with it. --clear-groups drops the supplementary groups inherited from the superuser,
  // and "--" keeps the command's own options from being read as setpriv's.
  std::vector<std::string> args{"--reuid=" + std::to_string(m_Uid), "--regid=" + std::to_string(m_Gid),
                                "--clear-groups", "--"};
  args.insert(args.end(), command.begin(), command.end());
  return args;
}

void GiveTree(const fs::path& dir, uid_t owner, gid_t group) {
  lchown(dir.c_str(), owner, group);
  std::error_code ec;
  // The iterator does not descend through folder links and lchown changes a link itself, so
  // ownership outside the tree stays as it was.
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    lchown(it->path().c_str(), owner, group);
  }
}

// Messages may come from a worker thread while the test reads them, so each access to the two
// lists takes m_Lock.
void RecordingWindow::PostMsg(uint32_t msg, uint64_t wParam, int64_t lParam) {
  std::lock_guard lock(m_Lock);
  m_Messages.push_back({msg, wParam, lParam});
}

// Notes the question and gives the answer fixed at construction, so no test waits for a user.
bool RecordingWindow::ConfirmEndPrograms(const std::vector<std::string>& programs) {
  std::lock_guard lock(m_Lock);
  m_Questions.push_back(programs);
  return m_EndPrograms;
}

// Returns a copy made under the lock; the caller can go through it while more messages arrive.
std::vector<Posted> RecordingWindow::Messages() const {
  std::lock_guard lock(m_Lock);
  return m_Messages;
}

std::vector<std::vector<std::string>> RecordingWindow::Questions() const {
  std::lock_guard lock(m_Lock);
  return m_Questions;
}

}  // namespace tool_test
