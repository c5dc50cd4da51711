// The HTTP text client against a real loopback server: both transports, the
// fallback and its 6-second rule, the result texts, a hung server.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "foundation/json_helpers.h"
#include "penfetch/core/http_text.h"
#include "penfetch/core/syn_down.h"
#include "penfetch/tests/loopback_server.h"
#include "platform/core/clock.h"

namespace penfetch {
namespace {

using penfetch_test::LoopbackServer;
namespace json = foundation::json;

class HttpTextTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.Started()); }
  LoopbackServer server;
};

TEST_F(HttpTextTest, ResultTextsOfEachReply) {
  struct Case {
    const char* path;
    std::string want;
    size_t requests;  // primary and, after its failure, the secondary
  };
  const Case cases[] = {
      {"/text/ok", "hello", 1},
      {"/text/empty", "Success", 1},
      {"/text/zero", "ab", 1},
      {"/text/404", "网络异常,请检查网络设置. RetCode:404", 2},
      // The secondary accepts a redirection as it stands and does not follow it.
      {"/text/302", "Success", 2},
  };
  for (const Case& c : cases) {
    ZHttpTextClient client("penfetch");
    EXPECT_EQ(client.HttpGetText(server.Url(c.path)), c.want) << c.path;
    EXPECT_EQ(server.RequestsTo(c.path).size(), c.requests) << c.path;
    EXPECT_FALSE(client.SecondaryOnly()) << c.path;
  }
  EXPECT_EQ(server.RequestsTo("/text/ok").size(), 1u);  // the 302 was never followed
}

TEST_F(HttpTextTest, EachTransportSendsItsHeaderBlockAndAgent) {
  ZHttpTextClient client("penfetch");
  client.HttpGetText(server.Url("/text/404"));
  const auto requests = server.RequestsTo("/text/404");
  ASSERT_EQ(requests.size(), 2u);
  const Json::Value& primary = requests[0]["headers"];
  const Json::Value& secondary = requests[1]["headers"];
  EXPECT_EQ(json::GetString(primary, "User-Agent"), "penfetch");
  EXPECT_EQ(json::GetString(primary, "nReferer"), "127.0.0.1");
  EXPECT_EQ(json::GetString(primary, "Accept"), "*/*");
  EXPECT_EQ(json::GetString(primary, "Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(json::GetString(secondary, "User-Agent"), "WinHttpClient");
  EXPECT_FALSE(secondary.isMember("nReferer"));  // its host stays empty
}

TEST_F(HttpTextTest, PrimaryErrorTexts) {
  ZHttpObj primary("penfetch", {});
  EXPECT_EQ(primary.Get(server.Url("/text/404"), ""), "");
  EXPECT_EQ(primary.GetError(), "请求状态错误：404l【系统错误码:0】");
  EXPECT_EQ(primary.Get("no address", ""), "");
  EXPECT_EQ(primary.GetError().rfind("Url格式错误【系统错误码:", 0), 0u) << primary.GetError();
  EXPECT_EQ(primary.Get(server.Url("/text/ok"), ""), "hello");
  EXPECT_EQ(primary.GetError(), "Success");
}

// Both transports fail against a closed port; the secondary's text is returned.
TEST_F(HttpTextTest, RefusedConnectionGivesTheSecondaryText) {
  ZHttpTextClient client("penfetch");
  EXPECT_EQ(client.HttpGetText("http://127.0.0.1:1/x"), "网络异常,请检查网络设置。7");
  // An https address to a plain server fails its handshake: never a fallback to plain text.
  const std::string tls = client.HttpGetText("HTTPS://127.0.0.1:" + std::to_string(server.Port()) + "/text/ok");
  EXPECT_EQ(tls.rfind("网络异常,请检查网络设置。", 0), 0u) << tls;
}

// TLS is verified: a server whose certificate nobody vouches for gets no
// request through either transport, nor through the downloader.
TEST(HttpsTest, UntrustedCertificateIsRefused) {
  LoopbackServer tls(true);
  ASSERT_TRUE(tls.Started());
  ZHttpTextClient client("penfetch");
  EXPECT_EQ(client.HttpGetText(tls.Url("/text/ok")), "网络异常,请检查网络设置。60");  // peer not verified
  EXPECT_EQ(ISynDownObj::FileSize_WinHttp(tls.Url("/files/a")), -1);
  EXPECT_TRUE(tls.Requests().empty());
}

TEST(HttpsDetection, BlanksAndCapitals) {
  EXPECT_TRUE(IsHttpsUrl("  HTTPS://example.com/a"));
  EXPECT_TRUE(IsHttpsUrl("h t t p s://x"));
  EXPECT_FALSE(IsHttpsUrl("http://example.com/https://"));
  EXPECT_EQ(DefaultHeaderBlock("h"),
            "nReferer: h\r\nContent-Type: application/x-www-form-urlencoded\r\nAccept: */*\r\n"
            "Connection: Keep-Alive\r\n\r\n");
}

// A primary failure that took 6 seconds or more (on the process clock) sends
// every later request straight to the secondary; a quicker one does not.
TEST_F(HttpTextTest, SlowPrimaryFailureSwitchesToTheSecondaryForGood) {
  auto clock = std::make_shared<platform::ManualClock>();
  platform::InstallClock(clock);
  ZHttpTextClient client("penfetch");

  std::thread helper([&] {
    // Once the primary's request is held at the server, 7 seconds pass, then it answers 404.
    while (server.RequestsTo("/hold404").empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    clock->Advance(std::chrono::seconds(7));
    server.Release();
  });
  EXPECT_EQ(client.HttpGetText(server.Url("/hold404")), "网络异常,请检查网络设置. RetCode:404");
  helper.join();
  EXPECT_TRUE(client.SecondaryOnly());
  EXPECT_EQ(client.HttpGetText(server.Url("/text/ok")), "hello");
  EXPECT_EQ(server.RequestsTo("/text/ok").size(), 1u);
  EXPECT_EQ(json::GetString(server.RequestsTo("/text/ok")[0]["headers"], "User-Agent"), "WinHttpClient");

  ZHttpTextClient quick("penfetch");
  EXPECT_EQ(quick.HttpGetText(server.Url("/text/404")), "网络异常,请检查网络设置. RetCode:404");
  EXPECT_FALSE(quick.SecondaryOnly());
  platform::InstallClock(std::make_shared<platform::SystemClock>());
}

TEST_F(HttpTextTest, HungServerTimesOut) {
  ZHttpTextClient client("penfetch", HttpTimeouts{1000, 1000});
  const auto start = std::chrono::steady_clock::now();
  const std::string text = client.HttpGetText(server.Url("/hang"));
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(text, "网络异常,请检查网络设置。28");  // libcurl's time-out
  EXPECT_LT(took, std::chrono::seconds(30));
  EXPECT_EQ(server.RequestsTo("/hang").size(), 2u);  // a time-out is not retried
}

}  // namespace
}  // namespace penfetch
