#pragma once
// The multipart/form-data body of the usage-record upload (`ZHttpForm`) and
// the object that posts it once (`ZHttpUploader`). The body layout is the
// usage-record service's: every text value travels with a blank before and
// after it.

#include <cstdint>
#include <string>
#include <vector>

namespace penfetch {

inline constexpr const char* kFormBoundary = "---------7de2--3d3--4411--e4----------";
inline constexpr const char* kDefaultFileContentType = "Content-Type: application/octet-stream";
inline constexpr long kUploadConnectMs = 5000;
inline constexpr long kUploadStallMs = 30000;
inline constexpr uint64_t kMaxUploadReply = 64u << 10;

class ZHttpForm {
 public:
  void AddField(const std::string& name, const std::string& value);
  // `contentTypeLine` empty: kDefaultFileContentType.
  void SetFile(const std::string& bytes, const std::string& fileName, const std::string& fieldName,
               const std::string& contentTypeLine);
  // "Content-Type: multipart/form-data; boundary=<boundary>\r\n".
  std::string GetContentTypeHeader() const;
  size_t GetLength() const;
  const std::string& Build();

 private:
  std::string FileHeader() const;
  std::string Closing() const;

  std::string m_Text;
  std::string m_File;
  std::string m_FileName;
  std::string m_FieldName;
  std::string m_ContentType;
  std::string m_Body;
};

class ZHttpUploader {
 public:
  enum Result {
    kSent = 0,        // sent and completed, whatever the status
    kBadUrl = 1,      // empty or not an http(s) address
    kUsed = 2,        // this uploader posted before
    kEmptyForm = 5,
    kNoConnection = 6,
  };
  Result Post(const std::string& url, ZHttpForm& form);
  // The reply of a status 200 (up to its first zero byte); empty otherwise.
  const std::string& GetReply() const { return m_Reply; }
  long GetStatus() const { return m_Status; }

 private:
  std::string m_Url;
  std::string m_Reply;
  long m_Status = 0;
};

}  // namespace penfetch
