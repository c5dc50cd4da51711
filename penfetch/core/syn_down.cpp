#include "penfetch/core/syn_down.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "foundation/log_file.h"
#include "penfetch/core/curl_transfer.h"

namespace penfetch {
namespace {

namespace fs = std::filesystem;

TransferLimits DownLimits(uint64_t maxBody, long totalMs) {
  TransferLimits l;
  l.connectMs = kDownConnectMs;
  l.stallMs = kDownStallMs;
  l.minBytesPerSec = kDownMinBytesPerSec;
  l.totalMs = totalMs;
  l.maxBody = maxBody;
  l.maxRedirects = kMaxRedirects;
  return l;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

int64_t ParseContentRangeTotal(const std::string& value) {
  const size_t slash = value.rfind('/');
  if (value.rfind("bytes", 0) != 0 || slash == std::string::npos || slash + 1 >= value.size()) return -1;
  int64_t total = 0;
  for (size_t i = slash + 1; i < value.size(); ++i) {
    const char ch = value[i];
    if (ch < '0' || ch > '9') return -1;
    if (total > (INT64_MAX - 9) / 10) return -1;
    total = total * 10 + (ch - '0');
  }
  return total;
}

int64_t ISynDownObj::FileSize_WinHttp(const std::string& url) {
  UrlParts parts;
  if (!SplitUrl(url, parts)) return -1;
  TransferRequest head;
  head.method = "HEAD";
  head.url = url;
  head.limits = DownLimits(0, kProbeTotalMs);
  TransferReply reply = Transfer(head);
  if (reply.curlCode == 0 && reply.status >= 200 && reply.status <= 299 && reply.contentLength >= 0)
    return reply.contentLength;
  // Servers that refuse HEAD or leave the length out still tell it for a one-byte range.
  TransferRequest range;
  range.url = url;
  range.headers = {"Range: bytes=0-0"};
  range.limits = DownLimits(1, kProbeTotalMs);
  reply = Transfer(range);
  if (reply.status == 206) return ParseContentRangeTotal(reply.contentRange);
  if (reply.status >= 200 && reply.status <= 299 && reply.contentLength >= 0) return reply.contentLength;
  return -1;
}

int ISynDownObj::DownUrl(const std::string& url, const std::string& path, int /*flags*/) {
  m_Received = 0;
  m_Expected = -1;
  UrlParts parts;
  if (url.empty() || path.empty() || !SplitUrl(url, parts)) return kBadArgs;
  const fs::path target(path);
  std::error_code ec;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  const fs::path part = fs::path(path + kPartSuffix);

  // A piece of an earlier attempt is continued; the server decides whether it can.
  uint64_t have = 0;
  if (fs::is_regular_file(part, ec)) have = fs::file_size(part, ec);
  if (ec) have = 0;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(part.c_str(), have > 0 ? "ab" : "wb"));
  if (!file) {
    foundation::LogFile().WriteLog("download: cannot write " + part.string() + ": " + std::strerror(errno));
    return kFileError;
  }
  TransferRequest r;
  r.url = url;
  r.limits = DownLimits(m_MaxBytes, m_TotalMs);
  r.cancel = m_Cancel;
  r.sink = file.get();
  r.sinkOffset = have;
  if (have > 0) r.headers = {"Range: bytes=" + std::to_string(have) + "-"};
  TransferReply reply = Transfer(r);
  if (have > 0 && reply.answered && reply.status == 200) {
    // The server sent the whole resource again: start the file afresh.
    file.reset(std::fopen(part.c_str(), "wb"));
    if (!file) return kFileError;
    r.sink = file.get();
    r.sinkOffset = 0;
    r.headers.clear();
    have = 0;
    reply = Transfer(r);
  }
  m_Received = have + reply.bodyBytes;
  m_Expected = reply.contentLength >= 0 ? static_cast<int64_t>(have) + reply.contentLength : -1;
  const bool flushed = std::fflush(file.get()) == 0;
  file.reset();
  if (reply.bodyTooLarge) {
    fs::remove(part, ec);
    return kTooLarge;
  }
  if (reply.answered && reply.status != 200 && reply.status != 206) {
    fs::remove(part, ec);  // an error page is no piece of the resource
    return kStatusError;
  }
  // A broken-off exchange keeps its piece for the next attempt.
  if (!reply.answered || reply.curlCode != 0) return kNetError;
  if (!flushed) return kFileError;
  fs::rename(part, target, ec);
  if (ec) {
    foundation::LogFile().WriteLog("download: cannot move " + part.string() + ": " + ec.message());
    return kMoveError;
  }
  return kOk;
}

}  // namespace penfetch
