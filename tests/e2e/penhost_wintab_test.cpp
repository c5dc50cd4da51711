// The real penhost (mail-peer holding Penpanel's mailbox) serving wintab-probe
// over the real transport: copied data, the reply section and notices.

#include <gtest/gtest.h>

#include <csignal>

#include "foundation/identity.h"
#include "foundation/json_helpers.h"
#include "foundation/local_mail.h"
#include "platform/window/endpoint.h"
#include "protocol/wintab_wire.h"
#include "tests/e2e/mail_peer_process.h"
#include "tests/e2e/probe_process.h"
#include "tests/e2e/program_folder.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace e2e {
namespace {

using testing_support::ChildProcess;
using testing_support::WaitUntil;
namespace wt = protocol::wintab;

// Gives each test its own penhost, with mail-peer holding Penpanel's mailbox, and reaches it
// through one or more probe processes. A probe takes a text command and answers in JSON, where
// result carries the request's code, such as 101 for WTInfoW.
class PenhostWintabTest : public ::testing::Test {
 protected:
  // Penpanel's mailbox is up before penhost starts. Both waits must pass before a probe may start,
  // and a failed assertion here keeps the test body from running.
  void SetUp() override {
    m_Peer = std::make_unique<MailPeerProcess>(kPenpanelMail, m_Dir.path() / "peer.out");
    ASSERT_TRUE(m_Peer->Started());
    m_Penhost = std::make_unique<ChildProcess>(m_Programs.Program("penhost"), std::vector<std::string>{});
    ASSERT_TRUE(WaitUntil([] { return foundation::ZLocalMail::IsMailExist(kPenhostMail); }, kPenhostStartLimitMs));
    // Wintab clients find Penhost by its window, which may come after its mailbox.
    ASSERT_TRUE(WaitUntil(
        [] { return platform::FindWindowByProp(foundation::kPropPenhostAppWnd, foundation::kSuiteMarker) != 0; },
        kPenhostStartLimitMs));
  }
  std::unique_ptr<ProbeProcess> StartProbe(const std::filesystem::path& exe, const std::string& name) {
    return std::make_unique<ProbeProcess>(exe, m_Dir.path() / (name + ".out"));
  }
  // Turns the answer's hex text back into bytes, two digits at a time: "0a010000" becomes 0a 01 00
  // 00. An odd last digit is dropped, and an answer without data gives an empty vector.
  static std::vector<uint8_t> Data(const Json::Value& answer) {
    const std::string hex = answer["data"].asString();
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return out;
  }

  testing_support::ScopedRuntimeDir m_Runtime;
  testing_support::TempDir m_Dir;
  ProgramFolder m_Programs{{"penhost", "wintab-probe"}};
  std::unique_ptr<MailPeerProcess> m_Peer;
  std::unique_ptr<ChildProcess> m_Penhost;
};

TEST_F(PenhostWintabTest, InformationCategoriesAreByteExact) {
  auto probe = StartProbe(m_Programs.Program("wintab-probe"), "probe");
  Json::Value a = probe->Ask("info W 1 4");
  EXPECT_EQ(a["result"].asInt(), 101);
  ASSERT_EQ(a["nDataSize"].asUInt(), 432u);
  const auto block = Data(a);
  // nDataSize is only the reported size; this checks the bytes that came over and keeps the read
  // at offset 404 inside the block.
  ASSERT_EQ(block.size(), 432u);
  EXPECT_EQ(wt::LoadRecord<uint32_t>(block.data() + 404), 1u);
  EXPECT_EQ(block[0], 'W');
  EXPECT_EQ(probe->Ask("info W 0 0")["nDataSize"].asUInt(), 2048u);
  EXPECT_EQ(probe->Ask("info A 400 0")["nDataSize"].asUInt(), 0u);
  EXPECT_EQ(probe->Ask("info W 400 0")["nDataSize"].asUInt(), 212u);
  EXPECT_EQ(probe->Ask("info W 201 6")["nDataSize"].asUInt(), 40u);
  a = probe->Ask("info W 200 21");
  // An item without data is still answered: size 0 together with bRespond 1.
  EXPECT_EQ(a["nDataSize"].asUInt(), 0u);
  EXPECT_EQ(a["bRespond"].asUInt(), 1u);
  EXPECT_EQ(probe->Ask("info W 2 3")["data"].asString(), "0a010000");  // 266

  // A caller whose executable is sai2.exe gets normalised default contexts.
  const auto sai = m_Dir.path() / "sai2.exe";
  // The copy is the same program, so only the name of the executable can make the answer differ.
  std::filesystem::copy_file(m_Programs.Program("wintab-probe"), sai);
  auto saiProbe = StartProbe(sai, "sai");
  const auto ctx = Data(saiProbe->Ask("info W 3 0"));
  ASSERT_EQ(ctx.size(), 212u);
  const auto logCtx = wt::LoadRecord<wt::LOGCONTEXTW_wire>(ctx.data());
  EXPECT_EQ(logCtx.lcOutExtX, 65536);
  EXPECT_EQ(logCtx.lcOutExtY, 65536);
  EXPECT_EQ(logCtx.lcOutOrgX, 0);
}

TEST_F(PenhostWintabTest, ContextsOpenOverlapEnableCloseWithNoticesInOrder) {
  auto probe = StartProbe(m_Programs.Program("wintab-probe"), "probe");
  EXPECT_EQ(probe->Ask("open 1 1")["result"].asInt(), 103);
  probe->Ask("open 2 1");
  // A last argument of 0 sends the context to the back and 1 brings it to the front, as the
  // obscured and on-top notices below show.
  EXPECT_EQ(probe->Ask("overlap 2 0")["bRet"].asUInt(), 1u);
  EXPECT_EQ(probe->Ask("overlap 1 1")["bRet"].asUInt(), 1u);
  EXPECT_EQ(probe->Ask("enable 1 0")["bRet"].asUInt(), 1u);
  Json::Value got = probe->Ask("get 1");
  // Disabling leaves the place in the overlap order alone, so both bits are set at once.
  EXPECT_EQ(got["LogCtx"]["uStatus"].asUInt(), wt::CXS_ONTOP | wt::CXS_DISABLED);
  EXPECT_EQ(got["LogCtx"]["Name"].asString(), "Norvi_DEFCONTEXT");
  EXPECT_EQ(probe->Ask("enable 1 1")["bRet"].asUInt(), 1u);
  EXPECT_EQ(probe->Ask("qsize 1")["dwRet"].asUInt(), 100u);
  EXPECT_EQ(probe->Ask("qsizeset 1 0")["bRet"].asUInt(), 0u);
  EXPECT_EQ(probe->Ask("queueex 1")["nNewNumber"].asUInt(), 0u);
  EXPECT_EQ(probe->Ask("packets get 1 10")["cPkts"].asUInt(), 0u);
  EXPECT_EQ(probe->Ask("close 1")["bRet"].asUInt(), 1u);
  EXPECT_EQ(probe->Ask("close 1")["bRet"].asUInt(), 0u);

  // The two enable calls came between the overlaps and the close and add no notice; one from them
  // would take the fifth place and fail the comparison.
  const Json::Value n = probe->Ask("notices 5000 5")["notices"];
  ASSERT_EQ(n.size(), 5u) << foundation::json::ToStyled(n);
  const uint32_t base = wt::kDefaultMsgBase;
  // Message, wParam and lParam: wParam holds the context's number and, for an overlap, lParam
  // holds its new status.
  const std::tuple<uint32_t, uint64_t, int64_t> want[] = {
      {base + wt::WT_CTXOPEN, 1, 4},           {base + wt::WT_CTXOPEN, 2, 4},
      {base + wt::WT_CTXOVERLAP, 2, wt::CXS_OBSCURED}, {base + wt::WT_CTXOVERLAP, 1, wt::CXS_ONTOP},
      {base + wt::WT_CTXCLOSE, 1, 0}};
  for (Json::ArrayIndex i = 0; i < 5; ++i) {
    EXPECT_EQ(n[i]["msg"].asUInt(), std::get<0>(want[i])) << i;
    EXPECT_EQ(n[i]["wParam"].asUInt64(), std::get<1>(want[i])) << i;
    EXPECT_EQ(n[i]["lParam"].asInt64(), std::get<2>(want[i])) << i;
  }
}

TEST_F(PenhostWintabTest, BadInputIsRefusedAndPenhostStaysUp) {
  auto probe = StartProbe(m_Programs.Program("wintab-probe"), "probe");
  probe->Ask("open 7 1");
  probe->Ask("info W 2 3");
  // The raw bytes begin with the request code in little-endian order: 65000000 is 0x65, or 101,
  // and 39300000 is 0x3039, or 12345. The code comes back in result even when the request is too
  // short or unknown.
  EXPECT_EQ(probe->Ask("raw 65000000")["result"].asInt(), 101);           // WTInfoW of 4 bytes
  EXPECT_EQ(probe->Ask("raw 67000000010000000700")["result"].asInt(), 103);  // WTOpenW, short
  EXPECT_EQ(probe->Ask("raw 66000000")["result"].asInt(), 102);           // not served
  EXPECT_EQ(probe->Ask("raw 39300000")["result"].asInt(), 12345);         // unknown code
  EXPECT_EQ(probe->Ask("info W 2 3")["data"].asString(), "0a010000");     // the section is intact

  // Another process lying about its pid reaches nothing of ours.
  auto liar = StartProbe(m_Programs.Program("wintab-probe"), "liar");
  liar->Ask("pid " + std::to_string(probe->child().pid()));
  EXPECT_EQ(liar->Ask("close 7")["bRet"].asUInt(), 0u);
  liar->Ask("release");
  // The context must have outlived both the liar's close and its release, and its true owner can
  // still read it.
  EXPECT_EQ(probe->Ask("get 7")["bRet"].asUInt(), 1u);
  EXPECT_TRUE(m_Penhost->Running());
}

TEST_F(PenhostWintabTest, ClientsThatDieOrNeverReadTheirNoticesAreHarmless) {
  auto idle = StartProbe(m_Programs.Program("wintab-probe"), "idle");
  idle->Ask("open 1 1");
  // The process stays alive with its context open, unlike after the SIGKILL below, so it still
  // counts as a client.
  idle->child().Kill(SIGSTOP);  // neither reads nor answers anything now
  auto probe = StartProbe(m_Programs.Program("wintab-probe"), "probe");
  probe->Ask("open 3 1");
  EXPECT_EQ(probe->Ask("notices 5000 1")["notices"].size(), 1u);
  EXPECT_EQ(probe->Ask("close 3")["bRet"].asUInt(), 1u);

  idle->child().Kill(SIGKILL);
  idle->child().WaitExit(5000);
  // The pid ties the line to this client. The log is polled because penhost notices the end of a
  // process in its own time.
  const std::string line = "Wintab client " + std::to_string(idle->child().pid()) + " ended";
  EXPECT_TRUE(WaitUntil([&] { return m_Programs.DriverLog().find(line) != std::string::npos; }, 10000));
  EXPECT_TRUE(m_Penhost->Running());
}

}  // namespace
}  // namespace e2e
