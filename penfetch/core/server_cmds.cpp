#include "penfetch/core/server_cmds.h"

#include <filesystem>

#include "foundation/json_helpers.h"
#include "foundation/log_file.h"
#include "foundation/setting_file.h"
#include "foundation/sys_helpers.h"
#include "penfetch/core/fetch_cfg.h"
#include "penfetch/core/user.h"
#include "protocol/mailboxes.h"
#include "protocol/penfetch_cmds.h"

namespace penfetch {
namespace {
namespace json = foundation::json;
}

void ZServerCmds::OnRecvMail(int32_t value, const foundation::ZBuffer& bytes) {
  if (value != protocol::kJsonMailValue) return;
  Json::Value mail;
  if (!foundation::ParseJsonText(bytes.View(), mail, foundation::kJsonTextUtf8)) return;
  DispatchServerCmd(mail);
}

void ZServerCmds::DispatchServerCmd(const Json::Value& mail) {
  // A cmd that is no integer counts as a command outside the set.
  const Json::Value& cmdValue = json::Member(mail, protocol::kServerMemberCmd);
  const int64_t cmd = json::IsIntegral(cmdValue) ? json::AsInt64(cmdValue, 0) : 0;
  foundation::LogFile().WriteLogA("Driver recv JSReq:" + json::ToStyled(mail));
  switch (cmd) {
    case protocol::kCmdServerExit: m_Window.PostClose(); break;
    case protocol::kCmdServerShowAd: m_AdsOn = true; break;
    case protocol::kCmdServerHideAd: m_AdsOn = false; break;
    case protocol::kCmdServerLoopAds: m_User.QueueLoopAdQuery(); break;
    case protocol::kCmdServerSubmitRecord:
      foundation::LogFile().WriteLogA("Received CMD: CMD_SERVER_SubmitRecord");
      if (m_FeedbackOn) {
        m_User.QueueRecord(json::Member(mail, protocol::kServerMemberData));
      } else {
        foundation::LogFile().WriteLogA("CMD_SERVER_SubmitRecord.DisnableFeedback");
      }
      break;
    case protocol::kCmdServerEnableFeedback: EnableFeedback(true); break;
    case protocol::kCmdServerDisableFeedback: EnableFeedback(false); break;
    case protocol::kCmdServerDataPath: ReadSettingSwitch(mail); break;
    case protocol::kCmdServerDownload:
      m_User.QueueDownload(json::GetString(mail, protocol::kServerMemberUrl));
      break;
    default: break;
  }
}

void ZServerCmds::ReadSettingSwitch(const Json::Value& mail) {
  const std::string folder = json::GetString(mail, protocol::kServerMemberDataPath);
  SetDataPath(folder);
  if (folder.empty()) {
    foundation::LogFile().WriteLog("DataPath is empty: the upload switch stays as it is");
    return;
  }
  namespace sf = foundation::setting_file;
  Json::Value setting;
  const std::string file = (std::filesystem::path(folder) / sf::kFileName).string();
  if (!foundation::ReadJsonFile(file, setting, foundation::kJsonTextUtf8)) return;
  // Pensetup writes the switch as 1 or 0: a number counts too.
  EnableFeedback(sf::ReadLoose(setting, sf::kEnableFeedback));
}

void ZServerCmds::EnableFeedback(bool on) {
  m_FeedbackOn = on;
  foundation::LogFile().WriteLogA(on ? "EnableFeedback(TRUE)" : "EnableFeedback(FALSE)");
}

}  // namespace penfetch
