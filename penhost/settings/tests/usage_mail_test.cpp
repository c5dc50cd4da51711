// The usage record reaches Penfetch's mailbox for real: a mail-peer process
// owns "Mail_Server"'s mailbox and prints what arrives.

#include "penhost/settings/usage_records.h"

#include "fixture_files.h"
#include "foundation/app_cfg.h"
#include "foundation/json_helpers.h"
#include "foundation/local_mail.h"
#include "penhost/settings/ekey_cfg.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sstream>

namespace ps = penhost::settings;
namespace fj = foundation::json;
using testing_support::WaitUntil;

namespace {

constexpr int kGenerousMs = 30000;

// The first printed mail whose JSON carries `cmd`; null while there is none.
Json::Value FindMail(const std::filesystem::path& output, int cmd) {
  std::istringstream lines(settings_test::ReadText(output));
  std::string line;
  while (std::getline(lines, line)) {
    Json::Value printed;
    if (!fj::Parse(line, printed)) continue;
    const Json::Value& mail = fj::Member(printed, "json");
    if (fj::GetInt(mail, "cmd", -1) == cmd && fj::GetInt(printed, "value") == 666) return mail;
  }
  return {};
}

TEST(UsageMailTest, DisconnectPostsTheRecordToTheServerMailbox) {
  testing_support::ScopedRuntimeDir runtime;
  testing_support::TempDir dir;
  const auto output = dir.path() / "server.out";
  testing_support::ChildProcess server(testing_support::BinPath("mail-peer"),
                                       {"--own", foundation::kDefaultServerMail, "--stay"}, {}, output);
  ASSERT_TRUE(WaitUntil([] { return foundation::ZLocalMail::IsMailExist(foundation::kDefaultServerMail); },
                        kGenerousMs));

  ps::ZEKeyCfg cfg;
  auto path = dir.path() / "EKeySetting.dt";
  settings_test::WriteText(path, R"({"ABC_T1": {"ScreenNum": 1}})");
  ASSERT_TRUE(cfg.LoadEKeyCfg(path));
  foundation::ZLocalMail mail(foundation::ZLocalMail::kSendViewSize);
  ps::ZUsageRecords usage(cfg,
                          [&](const std::string& box, const Json::Value& json) { mail.PostJsonMail(box, json); },
                          foundation::kDefaultServerMail);
  usage.RecordDevConnect("ABC_T1");
  usage.CountKeyUse("ABC_T1", "C:\\Tools\\Painter.exe", ps::kUsageHKey, 2, 0);
  usage.RecordDevDisconnect("ABC_T1");

  Json::Value got;
  ASSERT_TRUE(WaitUntil([&] { return !(got = FindMail(output, 761317)).isNull(); }, kGenerousMs))
      << settings_test::ReadText(output);
  const Json::Value& data = fj::Member(got, "data");
  EXPECT_EQ(fj::GetString(data, "RDCode"), "ABC_T1");
  const Json::Value& record = fj::Member(data, "Record");
  ASSERT_TRUE(record.isObject());
  EXPECT_EQ(fj::AsInt(fj::Member(fj::Member(fj::Member(fj::Member(record, "Record"), "Painter.exe"), "HKey"),
                                 "key2")),
            1);
  EXPECT_TRUE(fj::Member(record, "DisconnectTime").isIntegral());
  server.Kill(SIGTERM);
  EXPECT_TRUE(server.WaitExit(kGenerousMs).has_value());
}

}  // namespace
