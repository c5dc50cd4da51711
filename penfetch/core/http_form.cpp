#include "penfetch/core/http_form.h"

#include "foundation/log_file.h"
#include "foundation/text_convert.h"
#include "penfetch/core/curl_transfer.h"

namespace penfetch {

void ZHttpForm::AddField(const std::string& name, const std::string& value) {
  m_Text += "--" + std::string(kFormBoundary) + "\r\n";
  m_Text += "Content-Disposition: form-data; name=\"" + name + "\"  \r\n\r\n " + value + " \r\n";
}

void ZHttpForm::SetFile(const std::string& bytes, const std::string& fileName, const std::string& fieldName,
                        const std::string& contentTypeLine) {
  m_File = bytes;
  m_FileName = fileName;
  m_FieldName = fieldName;
  m_ContentType = contentTypeLine;
}

std::string ZHttpForm::GetContentTypeHeader() const {
  return "Content-Type: multipart/form-data; boundary=" + std::string(kFormBoundary) + "\r\n";
}

std::string ZHttpForm::FileHeader() const {
  return "--" + std::string(kFormBoundary) + "\r\n" + "Content-Disposition: form-data; name=\"" + m_FieldName +
         "\"; filename=\"" + m_FileName + "\"\r\n" + (m_ContentType.empty() ? kDefaultFileContentType : m_ContentType) +
         "\r\n\r\n";
}

std::string ZHttpForm::Closing() const { return "\r\n--" + std::string(kFormBoundary) + "--\r\n"; }

size_t ZHttpForm::GetLength() const { return m_Text.size() + FileHeader().size() + m_File.size() + Closing().size(); }

const std::string& ZHttpForm::Build() {
  m_Body = m_Text + FileHeader() + m_File + Closing();
  return m_Body;
}

ZHttpUploader::Result ZHttpUploader::Post(const std::string& url, ZHttpForm& form) {
  if (!m_Url.empty()) return kUsed;
  if (url.empty()) return kBadUrl;
  m_Url = url;
  const std::string trimmed(foundation::TrimBlanks(url));
  UrlParts parts;
  if (!SplitUrl(trimmed, parts)) return kBadUrl;
  if (form.GetLength() == 0) return kEmptyForm;

  TransferRequest r;
  r.method = "POST";
  r.url = trimmed;
  std::string contentType = form.GetContentTypeHeader();
  contentType.resize(contentType.size() - 2);  // the header list takes lines without CR LF
  r.headers = {contentType, "Expect:"};
  r.userAgent = "penfetch";
  r.body = form.Build();
  r.limits.connectMs = kUploadConnectMs;
  r.limits.stallMs = kUploadStallMs;
  r.limits.totalMs = kUploadConnectMs + 2 * kUploadStallMs;
  r.limits.maxBody = kMaxUploadReply;
  const TransferReply reply = Transfer(r);
  if (!reply.answered) {
    foundation::LogFile().WriteLog("InternetException occur!\r\n" + reply.error.substr(0, 24));
    return kNoConnection;
  }
  m_Status = reply.status;
  if (reply.status == 200) m_Reply = reply.body.substr(0, reply.body.find('\0'));
  return kSent;
}

}  // namespace penfetch
