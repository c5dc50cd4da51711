// The multipart body byte by byte, and the uploader against a real loopback
// server that keeps what it received.

#include <gtest/gtest.h>

#include "foundation/json_helpers.h"
#include "penfetch/core/http_form.h"
#include "penfetch/tests/loopback_server.h"

namespace penfetch {
namespace {

namespace json = foundation::json;

// Each delimiter line puts two more dashes in front of this, and the closing one adds two behind
// it as well.
const std::string kB = "---------7de2--3d3--4411--e4----------";

// Spells the body out by hand instead of asking the form, so that a change in its layout shows up.
// Field values stand between single blanks and their header lines end in two blanks, while the
// file's bytes go in unpadded. The explicit length 3 keeps the zero byte, which would otherwise
// end the string after one character.
std::string ExpectedBody(const std::string& contentType) {
  return "--" + kB + "\r\n" + "Content-Disposition: form-data; name=\"a\"  \r\n\r\n 1 \r\n" + "--" + kB + "\r\n" +
         "Content-Disposition: form-data; name=\"b\"  \r\n\r\n x \r\n" + "--" + kB + "\r\n" +
         "Content-Disposition: form-data; name=\"file\"; filename=\"f.js\"\r\n" + contentType + "\r\n\r\n" +
         std::string("\x01\x00\x02", 3) + "\r\n--" + kB + "--\r\n";
}

ZHttpForm ExampleForm(const std::string& contentType) {
  ZHttpForm form;
  form.AddField("a", "1");
  form.AddField("b", "x");
  form.SetFile(std::string("\x01\x00\x02", 3), "f.js", "file", contentType);
  return form;
}

TEST(HttpFormTest, BodyBytesAndLength) {
  EXPECT_EQ(kB.size(), 38u);
  // The empty type covers the fallback: the part must then be labelled application/octet-stream.
  // The length is asked for before Build, so it has to be right without a body having been built.
  for (const std::string& type : {std::string("Content-Type: application/bin"), std::string()}) {
    ZHttpForm form = ExampleForm(type);
    const std::string want = ExpectedBody(type.empty() ? "Content-Type: application/octet-stream" : type);
    EXPECT_EQ(form.GetLength(), want.size());
    EXPECT_EQ(form.Build(), want);
  }
  EXPECT_EQ(ZHttpForm().GetContentTypeHeader(), "Content-Type: multipart/form-data; boundary=" + kB + "\r\n");
}

class UploaderTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.Started()); }
  penfetch_test::LoopbackServer server;
};

TEST_F(UploaderTest, ServerReceivesTheExactBodyOnce) {
  ZHttpForm form = ExampleForm("Content-Type: application/bin");
  ZHttpUploader uploader;
  EXPECT_EQ(uploader.Post(server.Url("/upload"), form), ZHttpUploader::kSent);
  EXPECT_EQ(uploader.GetReply(), "uploaded");
  // An uploader serves one Post. The second call must answer kUsed without reaching the server,
  // which the single logged request below confirms.
  EXPECT_EQ(uploader.Post(server.Url("/upload"), form), ZHttpUploader::kUsed);
  const auto posts = server.RequestsTo("/upload");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(json::GetString(posts[0], "method"), "POST");
  EXPECT_EQ(json::GetString(posts[0]["headers"], "Content-Type"), "multipart/form-data; boundary=" + kB);
  // The log keeps the body as latin-1 text: one character per byte.
  const std::u32string wide = [&] {
    // The parsed text is UTF-8, so a byte from 0x80 up arrives as two. For example 0xE9 comes as
    // C3 A9, and (0x03 << 6) | 0x29 gives 0xE9 again. Longer sequences cannot occur, as latin-1
    // ends at 0xFF.
    std::u32string out;
    const std::string text = json::GetString(posts[0], "body");
    for (size_t i = 0; i < text.size();) {
      const unsigned char c = static_cast<unsigned char>(text[i]);
      if (c < 0x80) {
        out += c;
        ++i;
      } else {
        out += static_cast<char32_t>(((c & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F));
        i += 2;
      }
    }
    return out;
  }();
  std::string bytes;
  for (char32_t ch : wide) bytes += static_cast<char>(ch);
  EXPECT_EQ(bytes, ExpectedBody("Content-Type: application/bin"));
}

TEST_F(UploaderTest, ResultCodes) {
  ZHttpForm form = ExampleForm("");
  struct Case {
    std::string url;
    ZHttpUploader::Result want;
  };
  // kSent means that the request was delivered and answered, not that the server was content: the
  // 500 reply counts as sent too. Port 1 stands for an address where nothing listens.
  const Case cases[] = {
      {"", ZHttpUploader::kBadUrl},
      {"no scheme or host", ZHttpUploader::kBadUrl},
      {"ftp://127.0.0.1/x", ZHttpUploader::kBadUrl},
      {"http://127.0.0.1:1/upload", ZHttpUploader::kNoConnection},
      {server.Url("/upload500"), ZHttpUploader::kSent},
  };
  for (const Case& c : cases) {
    // A fresh uploader for each case, since a used one would answer kUsed; the form can be posted
    // repeatedly.
    ZHttpUploader uploader;
    EXPECT_EQ(uploader.Post(c.url, form), c.want) << c.url;
    EXPECT_EQ(uploader.GetReply(), "") << c.url;  // only a 200 keeps a reply
  }
}

}  // namespace
}  // namespace penfetch
