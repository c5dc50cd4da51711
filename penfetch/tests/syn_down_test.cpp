// The downloader against a real loopback server: size probes, complete and
// resumed downloads, the size cap while streaming, broken and hostile replies.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "penfetch/core/syn_down.h"
#include "penfetch/tests/fetch_world.h"
#include "penfetch/tests/loopback_server.h"
#include "tests/support/temp_dir.h"

namespace penfetch {
namespace {

namespace fs = std::filesystem;
using penfetch_test::ReadText;

std::string Bytes(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 7 + 3);
  return s;
}

class SynDownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Started());
    server.AddFile("a.bin", Bytes(1000));
    server.AddFile("big.bin", Bytes(5 << 20));
  }
  fs::path Target(const std::string& name) const { return dir.path() / "sub" / name; }
  penfetch_test::LoopbackServer server;
  testing_support::TempDir dir;
};

TEST_F(SynDownTest, SizeProbe) {
  EXPECT_EQ(ISynDownObj::FileSize_WinHttp(server.Url("/files/a.bin")), 1000);
  EXPECT_EQ(ISynDownObj::FileSize_WinHttp(server.Url("/claim/4194305")), 4194305);
  EXPECT_EQ(ISynDownObj::FileSize_WinHttp(server.Url("/nolength/a.bin")), -1);
  EXPECT_EQ(ISynDownObj::FileSize_WinHttp(server.Url("/text/404")), -1);
  EXPECT_EQ(ISynDownObj::FileSize_WinHttp("not an address"), -1);
}

TEST_F(SynDownTest, CompleteDownloadLandsWhole) {
  ISynDownObj down;
  ASSERT_EQ(down.DownUrl(server.Url("/files/a.bin"), Target("a.bin").string(), 0), ISynDownObj::kOk);
  EXPECT_EQ(ReadText(Target("a.bin")), Bytes(1000));
  EXPECT_FALSE(fs::exists(Target("a.bin.part")));
  EXPECT_EQ(down.Received(), 1000u);
  EXPECT_EQ(down.Expected(), 1000);
}

TEST_F(SynDownTest, PieceOfAnEarlierAttemptIsResumed) {
  fs::create_directories(Target("").parent_path());
  std::ofstream(Target("a.bin.part"), std::ios::binary) << Bytes(1000).substr(0, 400);
  ISynDownObj down;
  ASSERT_EQ(down.DownUrl(server.Url("/files/a.bin"), Target("a.bin").string(), 0), ISynDownObj::kOk);
  EXPECT_EQ(ReadText(Target("a.bin")), Bytes(1000));
  const auto gets = server.RequestsTo("/files/a.bin");
  ASSERT_EQ(gets.size(), 1u);
  EXPECT_EQ(gets[0]["headers"]["Range"].asString(), "bytes=400-");
  EXPECT_EQ(down.Received(), 1000u);
}

// Every failure leaves nothing at the target path.
TEST_F(SynDownTest, FailuresLeaveNoFile) {
  struct Case {
    std::string url;
    uint64_t cap;
    int want;
  };
  const Case cases[] = {
      {server.Url("/files/a.bin"), 999, ISynDownObj::kTooLarge},      // announced above the cap
      {server.Url("/lie/big.bin"), 4194304, ISynDownObj::kTooLarge},  // no length: cut while streaming
      {server.Url("/text/404"), kMaxDownloadBytes, ISynDownObj::kStatusError},
      {server.Url("/cut"), kMaxDownloadBytes, ISynDownObj::kNetError},
      {server.Url("/loop"), kMaxDownloadBytes, ISynDownObj::kStatusError},  // stopped at the redirect limit
      {"ftp://127.0.0.1/a", kMaxDownloadBytes, ISynDownObj::kBadArgs},
      {"", kMaxDownloadBytes, ISynDownObj::kBadArgs},
  };
  for (const Case& c : cases) {
    ISynDownObj down(c.cap);
    EXPECT_EQ(down.DownUrl(c.url, Target("x.bin").string(), 0), c.want) << c.url;
    EXPECT_FALSE(fs::exists(Target("x.bin"))) << c.url;
    fs::remove(Target("x.bin.part"));
  }
  EXPECT_LE(server.RequestsTo("/loop").size(), static_cast<size_t>(kMaxRedirects + 1));
}

TEST_F(SynDownTest, UnwritableFolder) {
  std::ofstream(dir.path() / "plain") << "a file, not a folder";
  ISynDownObj down;
  EXPECT_EQ(down.DownUrl(server.Url("/files/a.bin"), (dir.path() / "plain/a.bin").string(), 0),
            ISynDownObj::kFileError);
}

// A transfer fast enough for the speed rule still ends at its total limit (a
// small one here, as the advertisement pictures have), and a set cancel flag
// ends it at once; the piece stays for a later attempt, the target is not made.
TEST_F(SynDownTest, TotalLimitAndCancelEndATransferThatKeepsSending) {
  ISynDownObj limited(kMaxDownloadBytes, 1500);
  EXPECT_EQ(limited.DownUrl(server.Url("/steady/s.bin"), Target("s.bin").string(), 0), ISynDownObj::kNetError);
  EXPECT_GT(limited.Received(), 0u);
  EXPECT_FALSE(fs::exists(Target("s.bin")));

  std::atomic<bool> cancel{true};
  ISynDownObj cancelled;
  cancelled.SetCancelFlag(&cancel);
  EXPECT_EQ(cancelled.DownUrl(server.Url("/steady/c.bin"), Target("c.bin").string(), 0), ISynDownObj::kNetError);
  EXPECT_FALSE(fs::exists(Target("c.bin")));
}

TEST(ContentRange, Totals) {
  EXPECT_EQ(ParseContentRangeTotal("bytes 0-0/1234"), 1234);
  EXPECT_EQ(ParseContentRangeTotal("bytes */77"), 77);
  EXPECT_EQ(ParseContentRangeTotal("bytes 0-0/*"), -1);
  EXPECT_EQ(ParseContentRangeTotal("bytes 0-0/99999999999999999999999"), -1);
  EXPECT_EQ(ParseContentRangeTotal("items 0-0/5"), -1);
  EXPECT_EQ(ParseContentRangeTotal(""), -1);
}

}  // namespace
}  // namespace penfetch
