// The local mail client against real mailboxes, and the background worker.

#include "foundation/json_helpers.h"
#include "foundation/local_mail.h"
#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/driverlink/local_mail_client.h"
#include "penpanel/driverlink/server_cmds.h"
#include "penpanel/driverlink/tests/link_fixture.h"
#include "penpanel/driverlink/user_worker.h"
#include "protocol/mailboxes.h"

#include <QDir>

#include <atomic>
#include <fstream>
#include <mutex>

namespace penpanel {
namespace {

using testing::LinkTest;
using testing::OwnedMailbox;

// A JSON string value whose styled text is exactly `size` bytes.
Json::Value TextOfStyledSize(size_t size) {
  Json::Value v(std::string(size - 2, 'x'));
  EXPECT_EQ(foundation::json::ToStyled(v).size(), size);
  return v;
}

class Receiver : public foundation::ILocalMail {
 public:
  void OnRecvMail(int32_t value, const foundation::ZBuffer& bytes) override {
    std::lock_guard lock(m_Lock);
    m_Mails.emplace_back(reinterpret_cast<const char*>(bytes.Data()), bytes.Size());
  }
  size_t Count() {
    std::lock_guard lock(m_Lock);
    return m_Mails.size();
  }

 private:
  std::mutex m_Lock;
  std::vector<std::string> m_Mails;
};

class MailClient : public LinkTest {};

TEST_F(MailClient, PayloadLimitMissingPeerAndOrderAcrossAFullSlot) {
  OwnedMailbox penhost("H7Panel_Peer", protocol::kDriverMailSize);
  ZLocalMail& mail = TheLocalMail();
  EXPECT_EQ(mail.SendJsonNow("H7Panel_Peer", TextOfStyledSize(10231)), QStringLiteral("Success"));
  EXPECT_EQ(mail.SendJsonNow("H7Panel_Peer", TextOfStyledSize(10231)), QStringLiteral("The mail have full"));
  EXPECT_FALSE(penhost.Take().isNull());
  EXPECT_EQ(mail.SendJsonNow("H7Panel_Peer", TextOfStyledSize(10232)), QStringLiteral("The mail is too large"));
  EXPECT_EQ(mail.SendJsonNow("H7Panel_Nobody", Json::Value(1)), QStringLiteral("The Mail is not exist"));
  EXPECT_EQ(mail.SendJson("H7Panel_Nobody", Json::Value(1)), QStringLiteral("Success"));
  EXPECT_TRUE(mail.FlushSends(2000));

  // The slot is full: the queue waits, a mail to another peer goes meanwhile,
  // and this peer's mails come in the order they were sent.
  OwnedMailbox other("H7Panel_Other", protocol::kDriverMailSize);
  ASSERT_EQ(mail.SendJsonNow("H7Panel_Peer", Json::Value(0)), QStringLiteral("Success"));
  for (int i = 1; i <= 3; ++i) mail.SendJson("H7Panel_Peer", Json::Value(i));
  mail.SendJson("H7Panel_Other", Json::Value(9));
  EXPECT_EQ(other.Take().asInt(), 9);
  for (int i = 0; i <= 3; ++i) EXPECT_EQ(penhost.Take().asInt(), i);
  EXPECT_TRUE(mail.FlushSends(2000));
}

TEST_F(MailClient, OwnMailboxReceivesAtOnceAndStopsReceiving) {
  ZLocalMail own;
  Receiver receiver;
  ASSERT_EQ(own.CreateMail("H7Panel_Own", &receiver), QStringLiteral("Success"));
  EXPECT_EQ(own.GetMailName(), QStringLiteral("H7Panel_Own"));
  EXPECT_TRUE(ZLocalMail::Exists("H7Panel_Own"));
  ZLocalMail second;
  EXPECT_EQ(second.CreateMail("H7Panel_Own", &receiver), QStringLiteral("The Mail have existed"));
  own.StartRecv();
  for (int i = 0; i < 3; ++i) TheLocalMail().SendJson("H7Panel_Own", Json::Value(i));
  ASSERT_TRUE(testing_support::WaitUntil([&] { return receiver.Count() == 3; }, 3000));
  own.StopRecv();
  TheLocalMail().SendJson("H7Panel_Own", Json::Value(4));
  EXPECT_TRUE(TheLocalMail().FlushSends(2000));
  testing::PumpEvents(300);
  EXPECT_EQ(receiver.Count(), 3u);
}

class Worker : public LinkTest {};

TEST_F(Worker, RegionRuleAndUpdateQueryAnswers) {
  struct Row {
    QStringList valid, invalid;
    const char* region;
    bool offered;
  } rows[] = {{{"ALL"}, {"DE"}, "DE", true},
              {{"CN", "US"}, {}, "DE", false},
              {{"CN", "US"}, {}, "US", true},
              {{}, {"DE"}, "DE", false},
              {{}, {"DE"}, "FR", true},
              {{}, {}, "FR", true}};
  for (const Row& r : rows) {
    UpdateOffer offer{2, "https://x/setup", r.valid, r.invalid};
    EXPECT_EQ(IsUpdateOffered(offer, r.region), r.offered) << r.region;
  }

  class Service : public IUpdateService {
   public:
    void CheckUpdate(UpdateOffer& offer) override { offer = {1, "https://example.invalid/setup", {"ALL"}, {}}; }
    void QueryNetPluginList() override {}
  };
  TheUser().PostUpdateQuery(42, "SILENCE");  // no service: nothing to offer
  ASSERT_TRUE(testing_support::WaitUntil([&] { return m_Bus->Count(msg::AppNotNeedUpdate) == 1; }, 3000));
  TheUser().SetUpdateService(std::make_unique<Service>());
  TheUser().PostUpdateQuery(42, "");
  ASSERT_TRUE(testing_support::WaitUntil([&] { return m_Bus->Count(msg::AppNeedUpdate) == 1; }, 3000));
  const testing::BusRecord& answer = m_Bus->records.back();
  EXPECT_EQ(answer.param["SenderID"].asInt64(), 42);
  EXPECT_EQ(answer.param["DownURL"].asString(), "https://example.invalid/setup");
  TheUser().PostPluginQuery();
  ASSERT_TRUE(testing_support::WaitUntil([&] { return m_Bus->Count("QUERY_PLUGINS_FINISH") == 1; }, 3000));
}

TEST_F(Worker, DownloadRequestWaitsForAPenfetchThatIsStarting) {
  DriverLinkNames names = GetDriverLinkNames();
  names.serverMail = "H7Panel_Server";
  names.penfetchPath = "/nonexistent/penfetch";
  SetDriverLinkNames(names);
  RequestServerDownload("https://example.invalid/pkg");
  testing::PumpEvents(300);
  OwnedMailbox server("H7Panel_Server", protocol::kCfgAppMailSize);  // Penfetch's mailbox comes up late
  const Json::Value mail = server.Take(8000);
  EXPECT_EQ(mail["cmd"].asInt(), kCmdServerDownload);
  EXPECT_EQ(mail["Url"].asString(), "https://example.invalid/pkg");
  EnableServerFeedback(true);
  EXPECT_EQ(server.Take()["cmd"].asInt(), kCmdServerEnableFeedback);
}

TEST_F(Worker, AdvertisementPictures) {
  Json::Value cfg;
  foundation::json::Parse(R"({"Defualt":["a.jpg","b.jpg"],"ZZ":"not a list"})", cfg);
  SetAdLoopCfg(cfg);
  EXPECT_EQ(GetLocalAdPictureCount(), 2);
  EXPECT_EQ(GetDefaultAdPictures(7), QStringLiteral("b.jpg"));
  AdPicture pic;
  GetAdPicturePaths(0, pic);
  EXPECT_EQ(pic.path, QStringLiteral("skin/Images1/UI/ADLoop/a.jpg"));

  const QString kept = QString::fromStdString((testing::DataDirPath().parent_path() / "ad.png").string());
  std::filesystem::create_directories(testing::DataDirPath().parent_path());
  std::ofstream(kept.toStdString()) << "png";
  Json::Value data;
  foundation::json::Parse(R"([{"ImgSavePath":"/nonexistent/x.png","url":"https://a"},{"url":"https://b"},
    {"ImgSavePath":")" + kept.toStdString() + R"(","url":"https://c"}])", data);
  StoreLoopAdPaths(data);
  StoreLoopAdPaths(Json::Value(Json::arrayValue));  // an empty report changes nothing
  EXPECT_EQ(GetAdPictureCount(), 3);
  GetAdPicturePaths(7, pic);
  EXPECT_EQ(pic.path, kept);
  EXPECT_EQ(pic.link, QStringLiteral("https://c"));
  GetAdPicturePaths(-1, pic);
  EXPECT_EQ(pic.path, QString(kAdFallbackPicture));
  EXPECT_EQ(pic.link, QStringLiteral("https://a"));
}

}  // namespace
}  // namespace penpanel
