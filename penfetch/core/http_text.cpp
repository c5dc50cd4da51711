#include "penfetch/core/http_text.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdio>

#include "foundation/sys_helpers.h"
#include "foundation/text_convert.h"
#include "platform/core/clock.h"

namespace penfetch {
namespace {

std::string Format(const char* fmt, const std::string& text, unsigned code) {
  char buf[512];
  std::snprintf(buf, sizeof buf, fmt, text.c_str(), code);
  return buf;
}

std::string FormatNumber(const char* fmt, unsigned long value) {
  char buf[256];
  std::snprintf(buf, sizeof buf, fmt, value);
  return buf;
}

std::vector<std::string> HeaderLines(const std::string& block) {
  std::vector<std::string> lines;
  for (const std::string& line : foundation::SplitText(block, "\r\n")) {
    if (!foundation::TrimBlanks(line).empty()) lines.push_back(line);
  }
  return lines;
}

std::string UpToZero(const std::string& bytes) { return bytes.substr(0, bytes.find('\0')); }

int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(platform::Clock().Now().time_since_epoch()).count();
}

TransferRequest TextRequest(const std::string& url, const std::string& headers, const std::string& agent,
                            const HttpTimeouts& t) {
  TransferRequest r;
  r.url = std::string(foundation::TrimBlanks(url));
  r.headers = HeaderLines(headers);
  r.userAgent = agent;
  r.limits.connectMs = t.connectMs;
  r.limits.stallMs = t.receiveMs;
  r.limits.totalMs = t.connectMs + 3 * t.receiveMs;
  r.limits.maxBody = kMaxTextReply;
  return r;
}

}  // namespace

std::string DefaultHeaderBlock(const std::string& host) {
  return "nReferer: " + host + "\r\nContent-Type: application/x-www-form-urlencoded\r\n" + "Accept: */*\r\n" +
         "Connection: Keep-Alive\r\n\r\n";
}

bool IsHttpsUrl(const std::string& url) {
  std::string compact;
  for (char ch : url) {
    if (ch != ' ') compact += ch;
  }
  return foundation::ToLowerAscii(compact).rfind("https://", 0) == 0;
}

void ZHttpObj::SetError(const std::string& stage, unsigned code) { m_Error = Format(kErrSuffixFmt, stage, code); }

std::string ZHttpObj::Get(const std::string& url, const std::string& headers) {
  m_Error = kHttpSuccess;
  UrlParts parts;
  if (!SplitUrl(std::string(foundation::TrimBlanks(url)), parts)) {
    SetError(kErrUrlFormat, CURLE_URL_MALFORMAT);
    return {};
  }
  m_Host = parts.host;
  const std::string block = headers.empty() ? DefaultHeaderBlock(m_Host) : headers;
  const TransferReply reply = Transfer(TextRequest(url, block, m_UserAgent, m_Timeouts));
  if (!reply.answered) {
    const bool connect = reply.curlCode == CURLE_COULDNT_CONNECT || reply.curlCode == CURLE_COULDNT_RESOLVE_HOST;
    SetError(connect ? kErrConnect : kErrSendRequest, static_cast<unsigned>(reply.curlCode));
    return {};
  }
  if (reply.status < 200 || reply.status > 299) {
    SetError(FormatNumber(kErrStatusFmt, static_cast<unsigned long>(reply.status)), 0);
    return {};
  }
  if (reply.curlCode != CURLE_OK) {
    SetError(kErrReadStage, static_cast<unsigned>(reply.curlCode));
    return {};
  }
  return UpToZero(reply.body);
}

bool ZWinHttpRequest::Send(const std::string& verb) {
  TransferRequest r = TextRequest(m_Url, m_Headers, kSecondaryUserAgent, m_Timeouts);
  r.method = foundation::EqualsNoCaseAscii(verb, "GET") ? "GET" : "POST";
  UrlParts parts;
  if (!SplitUrl(r.url, parts)) {
    m_LastError = CURLE_URL_MALFORMAT;
    return false;
  }
  for (int attempt = 0; attempt < kSecondarySendAttempts; ++attempt) {
    const TransferReply reply = Transfer(r);
    if (reply.answered && reply.curlCode == CURLE_OK) {
      m_Status = std::to_string(reply.status);
      m_Reply = reply.body;
      return true;
    }
    m_LastError = static_cast<unsigned>(reply.curlCode);
    // Only a refused connection is worth another try; a time-out or a cut reply would only repeat.
    if (reply.answered || reply.curlCode != CURLE_COULDNT_CONNECT) break;
  }
  return false;
}

std::string ZWinHttpObj::Get(const std::string& url, const std::string& headers) {
  ZWinHttpRequest request(url, m_Timeouts);
  request.SetAdditionalHeaders(headers.empty() ? DefaultHeaderBlock(m_Host) : headers);
  m_Error = kHttpSuccess;
  if (!request.Send("GET")) {
    m_Error = FormatNumber(kErrNetworkFmt, request.GetLastError());
    return {};
  }
  const std::string status = request.GetStatusCode();
  if (status == "200" || status.rfind("30", 0) == 0) return UpToZero(request.GetReply());
  char buf[256];
  std::snprintf(buf, sizeof buf, kErrRetCodeFmt, status.c_str());
  m_Error = buf;
  return {};
}

std::string ZHttpTextClient::HttpGetText(const std::string& url) {
  const int64_t t0 = NowSeconds();
  std::string result;
  std::string error;
  if (!m_SecondaryOnly) {
    ZHttpObj primary(m_UserAgent, m_Timeouts);
    result = primary.Get(url, "");
    error = primary.GetError();
    if (result.empty()) result = error;
  }
  const int64_t t1 = NowSeconds();
  if (t1 - t0 >= kSlowPrimarySeconds && error != kHttpSuccess) m_SecondaryOnly = true;
  if (error != kHttpSuccess) {
    ZWinHttpObj secondary(m_Timeouts);
    result = secondary.Get(url, "");
    if (result.empty()) result = secondary.GetError();
  }
  return result;
}

std::string HttpGetText(const std::string& url) {
  static ZHttpTextClient client(foundation::GetFileNameOfPath(foundation::GetModulePath()));
  return client.HttpGetText(url);
}

}  // namespace penfetch
