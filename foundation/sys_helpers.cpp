#include "foundation/sys_helpers.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "foundation/buffer.h"
#include "foundation/json_helpers.h"
#include "platform/core/clock.h"
#include "foundation/version.h"
#include "platform/core/environment.h"
#include "platform/core/file_io.h"

namespace foundation {
namespace fs = std::filesystem;

namespace {
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr const char* kBuildVersion = PENSUITE_VERSION;

std::string_view UpToZero(std::string_view text) { return text.substr(0, text.find('\0')); }
std::u16string_view UpToZero(std::u16string_view text) { return text.substr(0, text.find(u'\0')); }
}  // namespace

int64_t GetTimeStamp(int mode) {
  // Both modes read the same clock; the mode only names the reading's origin.
  (void)mode;
  auto since = platform::Clock().Now().time_since_epoch();
  return std::chrono::floor<std::chrono::seconds>(since).count();
}

std::string GetModulePath() { return platform::ExecutablePath().string(); }

std::string GetExeDir() { return platform::ExecutableDir().string(); }

bool ParseJsonText(std::string_view text, Json::Value& out, int encoding) {
  if (text.empty()) return false;
  if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) return json::Parse(UpToZero(text.substr(kUtf8Bom.size())), out);
  if (encoding == kJsonTextWide) {
    std::u16string wide = Utf16LeToWide(text);
    return json::Parse(WideToUtf8(UpToZero(wide)), out);
  }
  return json::Parse(UpToZero(text), out);
}

bool ReadJsonFile(const std::string& path, Json::Value& out, int encoding) {
  ZBuffer buffer;
  if (!buffer.LoadFromFile(path) || buffer.Empty()) return false;
  return ParseJsonText(buffer.View(), out, encoding);
}

std::string GetFileVersionText(const std::string& file, bool fileVersionMode) {
  (void)fileVersionMode;
  std::error_code ec;
  if (file.empty() || !fs::is_regular_file(file, ec)) return {};
  fs::path folder = fs::canonical(fs::path(file), ec).parent_path();
  if (ec || folder != fs::canonical(platform::ExecutableDir(), ec) || ec) return {};
  return FormatVersionText(kBuildVersion);
}

namespace {
constexpr size_t kMaxVersionText = 64;
constexpr uint64_t kMaxVersionedFile = 256ull << 20;
}  // namespace

std::string GetMarkedFileVersion(const std::string& path) {
  auto bytes = platform::ReadWholeFile(path, kMaxVersionedFile);
  if (!bytes) return {};
  return GetMarkedFileVersionOfBytes(*bytes);
}

std::string GetMarkedFileVersionOfBytes(std::string_view text) {
  size_t at = text.find(kFileVersionMarker);
  if (at == std::string_view::npos) return {};
  at += std::string_view(kFileVersionMarker).size();
  size_t end = at;
  while (end < text.size() && end - at < kMaxVersionText && text[end] != '\0') ++end;
  if (end == text.size() || text[end] != '\0') return {};
  return FormatVersionText(text.substr(at, end - at));
}

std::string FormatVersionText(std::string_view raw) {
  std::string out(raw);
  for (char& c : out) {
    if (c == ',') c = '.';
    else if (c == ' ') c = '0';
  }
  return out;
}

void MaskToIndexSet(uint32_t low, uint32_t high, std::set<int>& out) {
  out.clear();
  const uint64_t mask = (static_cast<uint64_t>(high) << 32) | low;
  for (int bit = 0; bit < 64; ++bit)
    if (mask & (uint64_t{1} << bit)) out.insert(bit + 1);
}

std::vector<std::string> SplitText(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  if (separator.empty()) {
    pieces.emplace_back(text);
    return pieces;
  }
  size_t start = 0;
  while (true) {
    size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      pieces.emplace_back(text.substr(start));
      return pieces;
    }
    pieces.emplace_back(text.substr(start, at - start));
    start = at + separator.size();
  }
}

std::string GetSystemErrorText(int code) {
  return std::string(TrimBlanks(std::system_category().message(code)));
}

}  // namespace foundation
