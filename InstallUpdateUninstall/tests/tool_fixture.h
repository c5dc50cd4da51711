#pragma once
// Fixtures of the tool programs' tests: a system root in a temporary folder,
// the suite configuration, zip archives and "modules" (executables carrying
// resources), and a window that records what the workers post.

#include <json/value.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <sys/types.h>

#include "InstallUpdateUninstall/common/system_paths.h"
#include "InstallUpdateUninstall/workers/install_obj.h"
#include "tests/support/temp_dir.h"

namespace tool_test {

// The configuration the shipped programs carry (ProjectName "Penpanel").
Json::Value ShippedConfig();

// Every system path below a fresh temporary folder, and the shipped
// configuration; both restored when the test ends.
class ScopedRoot {
 public:
  explicit ScopedRoot(bool systemWide = false);
  ~ScopedRoot();
  const std::filesystem::path& path() const { return m_Dir.path(); }
  const tools::SystemPaths& paths() const;

 private:
  testing_support::TempDir m_Dir;
};

struct ZipItem {
  std::string name;  // ends with '/' for a folder
  std::string data;
};

// The bytes of a zip archive holding `items` in order.
std::string MakeZip(const std::vector<ZipItem>& items);
// An executable-like file: some bytes with a zip of "<TYPE>/<ID>" resources appended.
void WriteModule(const std::filesystem::path& file, const std::map<std::string, std::string>& resources);

// The Wintab library's packaged copy in the test payloads carries this version.
inline constexpr const char* kTestWintabVersion = "1.0.0.7";
// A small payload shaped like the real one (programs, packs, the Wintab
// library, the udev rule), with `extra` items after it.
std::vector<ZipItem> TestPayload(const std::vector<ZipItem>& extra = {});
// An installer module carrying `payload` ("ZIP/176") and, when given, a Penkill
// archive ("CFGDATA/186").
void WriteInstaller(const std::filesystem::path& file, const std::vector<ZipItem>& payload,
                    const std::string& penkillArchive = {});

std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const std::string& bytes);
// Every file and link below `root` (relative paths), folders left out.
std::vector<std::string> ListFiles(const std::filesystem::path& root);

// Makes a file that this process cannot delete (immutable for the superuser,
// a read-only folder otherwise) until the object ends. Locked() is false when
// the system does not allow it; the test then has nothing to check.
class UndeletableFile {
 public:
  explicit UndeletableFile(const std::filesystem::path& file);
  ~UndeletableFile();
  bool Locked() const { return m_Locked; }

 private:
  std::filesystem::path m_File;
  bool m_Locked = false;
  bool m_Immutable = false;
};

// A local user made for one test with useradd and removed with userdel when
// the object ends. Made() is false where this machine cannot make one (not
// the superuser, no useradd); Why() then says so.
class ThrowawayUser {
 public:
  ThrowawayUser();
  ~ThrowawayUser();
  ThrowawayUser(const ThrowawayUser&) = delete;
  ThrowawayUser& operator=(const ThrowawayUser&) = delete;
  bool Made() const { return m_Uid != 0; }
  const std::string& Why() const { return m_Why; }
  uid_t Uid() const { return m_Uid; }
  gid_t Gid() const { return m_Gid; }
  // The argument vector that runs `command` (program first) as this user.
  std::vector<std::string> As(const std::vector<std::string>& command) const;

 private:
  std::string m_Name;
  std::string m_Why;
  uid_t m_Uid = 0;
  gid_t m_Gid = 0;
};
inline constexpr const char* kSetpriv = "/usr/bin/setpriv";

// Gives `owner` everything below `dir` (links themselves, never followed).
void GiveTree(const std::filesystem::path& dir, uid_t owner, gid_t group);

struct Posted {
  uint32_t msg;
  uint64_t wParam;
  int64_t lParam;
  bool operator==(const Posted&) const = default;
};

class RecordingWindow final : public setup::IInstallWindow {
 public:
  explicit RecordingWindow(bool endPrograms = false) : m_EndPrograms(endPrograms) {}
  void PostMsg(uint32_t msg, uint64_t wParam, int64_t lParam) override;
  bool ConfirmEndPrograms(const std::vector<std::string>& programs) override;
  std::vector<Posted> Messages() const;
  std::vector<std::vector<std::string>> Questions() const;

 private:
  bool m_EndPrograms;
  mutable std::mutex m_Lock;
  std::vector<Posted> m_Messages;
  std::vector<std::vector<std::string>> m_Questions;
};

}  // namespace tool_test
