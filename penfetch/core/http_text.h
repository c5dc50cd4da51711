#pragma once
// The HTTP text client: GET requests whose answer is a short text (the
// advertisement service's JSON). Two transports with the behaviour of the two
// system HTTP stacks Penfetch was written for: the primary (`ZHttpObj`,
// accepts 200-299) and the secondary (`ZWinHttpObj`, accepts 200 and 30x,
// never follows a redirection). `ZHttpTextClient::HttpGetText` tries the
// primary first and falls back to the secondary; a primary failure that took
// 6 seconds or more switches the client to the secondary for good. Both run
// on libcurl (penfetch/core/curl_transfer.h). Used on the job thread only.

#include <cstdint>
#include <string>

#include "penfetch/core/curl_transfer.h"

namespace penfetch {

inline constexpr const char* kHttpSuccess = "Success";
inline constexpr const char* kSecondaryUserAgent = "WinHttpClient";
inline constexpr int kSlowPrimarySeconds = 6;
inline constexpr int kSecondarySendAttempts = 3;
inline constexpr long kTextTimeoutMs = 10000;
// Text replies above this are refused: the answers are a few hundred bytes.
inline constexpr uint64_t kMaxTextReply = 4u << 20;

// Error texts (formats take the status or libcurl's error number).
inline constexpr const char* kErrUrlFormat = "Url格式错误";
inline constexpr const char* kErrConnect = "连接服务器失败";
inline constexpr const char* kErrOpenRequest = "OpenRequest失败";
inline constexpr const char* kErrSendRequest = "SendRequest失败";
inline constexpr const char* kErrStatusFmt = "请求状态错误：%ul";
inline constexpr const char* kErrReadStage = "Read异常:";
inline constexpr const char* kErrSuffixFmt = "%s【系统错误码:%u】";
inline constexpr const char* kErrNetworkFmt = "网络异常,请检查网络设置。%u";
inline constexpr const char* kErrRetCodeFmt = "网络异常,请检查网络设置. RetCode:%s";

// The header block both transports send when the caller gives none.
std::string DefaultHeaderBlock(const std::string& host);
// True when `url` without blanks, lower-cased, starts with "https://".
bool IsHttpsUrl(const std::string& url);

struct HttpTimeouts {
  long connectMs = kTextTimeoutMs;
  long receiveMs = kTextTimeoutMs;
};

// The primary transport.
class ZHttpObj {
 public:
  ZHttpObj(std::string userAgent, HttpTimeouts timeouts) : m_UserAgent(std::move(userAgent)), m_Timeouts(timeouts) {}
  virtual ~ZHttpObj() = default;
  // Reply bytes up to the first zero byte; empty on failure (see GetError).
  std::string Get(const std::string& url, const std::string& headers);
  std::string GetError() const { return m_Error; }

 private:
  void SetError(const std::string& stage, unsigned code);

  std::string m_UserAgent;
  HttpTimeouts m_Timeouts;
  std::string m_Error = kHttpSuccess;
  std::string m_Host;
};

// One request of the secondary transport.
class ZWinHttpRequest {
 public:
  ZWinHttpRequest(std::string url, HttpTimeouts timeouts) : m_Url(std::move(url)), m_Timeouts(timeouts) {}
  void SetAdditionalHeaders(std::string block) { m_Headers = std::move(block); }
  // True when a reply was received and read.
  bool Send(const std::string& verb);
  std::string GetStatusCode() const { return m_Status; }
  const std::string& GetReply() const { return m_Reply; }
  unsigned GetLastError() const { return m_LastError; }

 private:
  std::string m_Url;
  HttpTimeouts m_Timeouts;
  std::string m_Headers;
  std::string m_Status;
  std::string m_Reply;
  unsigned m_LastError = 0;
};

// The secondary transport.
class ZWinHttpObj {
 public:
  explicit ZWinHttpObj(HttpTimeouts timeouts) : m_Timeouts(timeouts) {}
  std::string Get(const std::string& url, const std::string& headers);
  std::string GetError() const { return m_Error; }

 private:
  HttpTimeouts m_Timeouts;
  std::string m_Error = kHttpSuccess;
  std::string m_Host;  // never filled: its default header block names no host
};

class ZHttpTextClient {
 public:
  explicit ZHttpTextClient(std::string userAgent, HttpTimeouts timeouts = {})
      : m_UserAgent(std::move(userAgent)), m_Timeouts(timeouts) {}
  // The reply text, or the last error text when no reply body arrived.
  std::string HttpGetText(const std::string& url);
  bool SecondaryOnly() const { return m_SecondaryOnly; }

 private:
  std::string m_UserAgent;
  HttpTimeouts m_Timeouts;
  bool m_SecondaryOnly = false;  // job thread only
};

// The process's client (user agent: the executable's name).
std::string HttpGetText(const std::string& url);

}  // namespace penfetch
