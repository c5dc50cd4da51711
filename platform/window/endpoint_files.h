#pragma once
// Internal: the registry entry, lock and listening socket of a published
// window (format in endpoint_wire.h), and reading other processes' entries.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/messages.h"

namespace platform::window_detail {

struct EntryInfo {
  WindowHandle handle = 0;
  uint32_t pid = 0;
  std::string className;
  std::string title;
  bool messageOnly = true;
  std::map<std::string, uint64_t> props;
};

std::string EncodeEntry(const EntryInfo& info);
// nullopt for anything that is not a well-formed entry.
std::optional<EntryInfo> DecodeEntry(std::string_view text);

// <runtime>/windows, created private on demand; empty when the runtime
// folder is not safe to use.
std::filesystem::path WindowsDir();
std::filesystem::path EntryPath(const std::filesystem::path& dir, WindowHandle hwnd, const char* ext);

// Whether the owner of `hwnd`'s entry in `dir` still holds its lock.
bool IsEntryLive(const std::filesystem::path& dir, WindowHandle hwnd);
// The entry of a live published window.
std::optional<EntryInfo> ReadLiveEntry(const std::filesystem::path& dir, WindowHandle hwnd);
// Every live entry in `dir` except those of process `skipPid`.
std::vector<EntryInfo> ListLiveEntries(const std::filesystem::path& dir, uint32_t skipPid);

// The published side of one window of this process. Destroying it removes
// the entry, the socket and the lock, in that order.
class Endpoint {
 public:
  static std::shared_ptr<Endpoint> Publish(const EntryInfo& info, uint64_t version);
  ~Endpoint();
  Endpoint(const Endpoint&) = delete;
  Endpoint& operator=(const Endpoint&) = delete;

  // Writes the entry unless a newer `version` was written already.
  bool Rewrite(const EntryInfo& info, uint64_t version);

 private:
  Endpoint(std::filesystem::path dir, WindowHandle hwnd) : m_Dir(std::move(dir)), m_Handle(hwnd) {}

  const std::filesystem::path m_Dir;
  const WindowHandle m_Handle;
  int m_LockFd = -1;
  bool m_Listening = false;  // the socket is handed to the endpoint server
  std::mutex m_WriteLock;
  uint64_t m_Written = 0;
};

}  // namespace platform::window_detail
