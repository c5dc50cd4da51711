#pragma once
// ISynDownObj: Penfetch's synchronous downloader on libcurl. It probes a
// resource's size, downloads it into a file beside the target (resuming a
// piece left by an earlier attempt when the server allows ranges) and moves
// the file into place only when it is complete, so the target path never
// holds a partial file. Redirections are followed (at most kMaxRedirects).
// Every transfer has a minimum speed and a total time limit.

#include <atomic>
#include <cstdint>
#include <string>

namespace penfetch {

inline constexpr long kMaxRedirects = 5;
inline constexpr long kDownConnectMs = 10000;
inline constexpr long kDownStallMs = 10000;
// A download slower than this over kDownStallMs is ended.
inline constexpr long kDownMinBytesPerSec = 1024;
// The longest a download may take from its first request to its last byte.
inline constexpr long kDownTotalMs = 30 * 60 * 1000;
// The size probe's whole exchange.
inline constexpr long kProbeTotalMs = kDownConnectMs + 2 * kDownStallMs;
inline constexpr uint64_t kMaxDownloadBytes = 2ull << 30;
inline constexpr const char* kPartSuffix = ".part";

class ISynDownObj {
 public:
  enum Error {
    kOk = 0,
    kBadArgs = 1,     // empty address or path, or not an http(s) address
    kFileError = 2,   // the folder or the file cannot be made
    kNetError = 3,    // no reply, or the exchange broke off
    kStatusError = 4, // a reply other than 200 or 206
    kTooLarge = 5,    // above the size limit
    kMoveError = 6,   // the finished file could not be moved into place
  };

  explicit ISynDownObj(uint64_t maxBytes = kMaxDownloadBytes, long totalMs = kDownTotalMs)
      : m_MaxBytes(maxBytes), m_TotalMs(totalMs) {}
  // A flag that, once set from any thread, ends the running and later transfers.
  void SetCancelFlag(const std::atomic<bool>* cancel) { m_Cancel = cancel; }

  // Size in bytes of the resource, -1 when it cannot be learnt.
  static int64_t FileSize_WinHttp(const std::string& url);
  // 0 when the complete file stands at `path` (its folder made when needed).
  int DownUrl(const std::string& url, const std::string& path, int flags);

  // Progress of the running or last download, readable from any thread.
  uint64_t Received() const { return m_Received.load(); }
  int64_t Expected() const { return m_Expected.load(); }

 private:
  uint64_t m_MaxBytes;
  long m_TotalMs;
  const std::atomic<bool>* m_Cancel = nullptr;
  std::atomic<uint64_t> m_Received{0};
  std::atomic<int64_t> m_Expected{-1};
};

// The total of a Content-Range value "bytes a-b/total"; -1 when there is none.
int64_t ParseContentRangeTotal(const std::string& value);

}  // namespace penfetch
