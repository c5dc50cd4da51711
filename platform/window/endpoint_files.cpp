#include "platform/window/endpoint_files.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <json/value.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "platform/core/environment.h"
#include "platform/core/file_io.h"
#include "platform/core/json_util.h"
#include "platform/window/endpoint_server.h"

namespace platform::window_detail {
namespace fs = std::filesystem;

namespace {

constexpr int kListenBacklog = 64;
constexpr uint64_t kMaxEntryBytes = 64 * 1024;

std::optional<WindowHandle> HandleFromName(const std::string& stem) {
  if (stem.size() != 16) return std::nullopt;
  WindowHandle h = 0;
  for (char c : stem) {
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else return std::nullopt;
    h = (h << 4) | static_cast<WindowHandle>(digit);
  }
  return h;
}

// Written by the owner only, one writer at a time (Endpoint::m_WriteLock).
bool WriteEntryFile(const fs::path& path, const std::string& text) {
  fs::path tmp = path;
  tmp += ".tmp";
  int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ok = close(fd) == 0 && ok;
  if (ok && rename(tmp.c_str(), path.c_str()) == 0) return true;
  unlink(tmp.c_str());
  return false;
}

int ListenAt(const fs::path& path) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string p = path.string();
  if (p.size() >= sizeof(addr.sun_path)) return -1;
  std::memcpy(addr.sun_path, p.c_str(), p.size() + 1);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  unlink(p.c_str());  // left by a dead owner of the same handle: its lock is ours now
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || listen(fd, kListenBacklog) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::string EncodeEntry(const EntryInfo& info) {
  Json::Value v(Json::objectValue);
  v["handle"] = Json::UInt64(info.handle);
  v["pid"] = Json::UInt(info.pid);
  v["class"] = info.className;
  v["title"] = info.title;
  v["messageOnly"] = info.messageOnly;
  Json::Value props(Json::objectValue);
  for (const auto& [name, value] : info.props) props[name] = Json::UInt64(value);
  v["props"] = props;
  return json::ToCompact(v);
}

std::optional<EntryInfo> DecodeEntry(std::string_view text) {
  Json::Value v;
  if (!json::Parse(text, v)) return std::nullopt;
  // Every member is type-checked before it is read: jsoncpp throws otherwise.
  if (!v.isObject()) return std::nullopt;
  const Json::Value& handle = v["handle"];
  const Json::Value& pid = v["pid"];
  const Json::Value& cls = v["class"];
  const Json::Value& title = v["title"];
  const Json::Value& messageOnly = v["messageOnly"];
  const Json::Value& props = v["props"];
  if (!handle.isUInt64() || !pid.isUInt() || !cls.isString() || !title.isString() ||
      !messageOnly.isBool() || !props.isObject()) {
    return std::nullopt;
  }
  EntryInfo info;
  info.handle = handle.asUInt64();
  info.pid = pid.asUInt();
  info.className = cls.asString();
  info.title = title.asString();
  info.messageOnly = messageOnly.asBool();
  for (const auto& name : props.getMemberNames()) {
    const Json::Value& value = props[name];
    if (value.isUInt64()) info.props[name] = value.asUInt64();
  }
  return info;
}

fs::path WindowsDir() { return RuntimeSubDir("windows"); }

fs::path EntryPath(const fs::path& dir, WindowHandle hwnd, const char* ext) {
  char name[40];
  std::snprintf(name, sizeof(name), "%016" PRIx64 "%s", static_cast<uint64_t>(hwnd), ext);
  return dir / name;
}

bool IsEntryLive(const fs::path& dir, WindowHandle hwnd) {
  if (dir.empty()) return false;  // no safe runtime folder
  int fd = open(EntryPath(dir, hwnd, ".lock").c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  const bool held = fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
  close(fd);
  return held;
}

std::optional<EntryInfo> ReadLiveEntry(const fs::path& dir, WindowHandle hwnd) {
  if (!IsEntryLive(dir, hwnd)) return std::nullopt;
  auto text = ReadWholeFile(EntryPath(dir, hwnd, ".wnd"), kMaxEntryBytes);
  if (!text) return std::nullopt;
  auto info = DecodeEntry(*text);
  if (!info || info->handle != hwnd || info->pid != (hwnd >> 32)) return std::nullopt;
  return info;
}

std::vector<EntryInfo> ListLiveEntries(const fs::path& dir, uint32_t skipPid) {
  std::vector<EntryInfo> out;
  if (dir.empty()) return out;
  std::error_code ec;
  for (const auto& item : fs::directory_iterator(dir, ec)) {
    const fs::path& path = item.path();
    if (path.extension() != ".wnd") continue;
    auto hwnd = HandleFromName(path.stem().string());
    if (!hwnd || (*hwnd >> 32) == skipPid) continue;
    if (auto info = ReadLiveEntry(dir, *hwnd)) out.push_back(std::move(*info));
  }
  return out;
}

std::shared_ptr<Endpoint> Endpoint::Publish(const EntryInfo& info, uint64_t version) {
  fs::path dir = WindowsDir();
  if (dir.empty()) return nullptr;
  std::shared_ptr<Endpoint> ep(new Endpoint(dir, info.handle));
  int lockFd = open(EntryPath(dir, info.handle, ".lock").c_str(),
                    O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lockFd < 0) return nullptr;
  struct flock hold {};
  hold.l_type = F_WRLCK;
  hold.l_whence = SEEK_SET;
  if (fcntl(lockFd, F_OFD_SETLK, &hold) != 0) {
    close(lockFd);
    return nullptr;
  }
  ep->m_LockFd = lockFd;
  int listenFd = ListenAt(EntryPath(dir, info.handle, ".sock"));
  if (listenFd < 0) return nullptr;
  if (!EndpointServer::Get().Add(info.handle, listenFd)) return nullptr;  // closes it then
  ep->m_Listening = true;
  if (!ep->Rewrite(info, version)) return nullptr;
  return ep;
}

Endpoint::~Endpoint() {
  unlink(EntryPath(m_Dir, m_Handle, ".wnd").c_str());
  if (m_Listening) {
    unlink(EntryPath(m_Dir, m_Handle, ".sock").c_str());
    EndpointServer::Get().Remove(m_Handle);
  }
  if (m_LockFd >= 0) {
    unlink(EntryPath(m_Dir, m_Handle, ".lock").c_str());
    close(m_LockFd);
  }
}

bool Endpoint::Rewrite(const EntryInfo& info, uint64_t version) {
  std::lock_guard guard(m_WriteLock);
  if (version <= m_Written) return true;
  if (!WriteEntryFile(EntryPath(m_Dir, m_Handle, ".wnd"), EncodeEntry(info))) return false;
  m_Written = version;
  return true;
}

}  // namespace platform::window_detail
