#include "penpanel/driverlink/user_worker.h"

#include "foundation/cfg_wnd_copy.h"
#include "foundation/json_helpers.h"
#include "penpanel/base/app_cfg_access.h"
#include "penpanel/base/app_dirs.h"
#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/country_table.h"
#include "penpanel/base/app_log.h"
#include "penpanel/base/res_pack.h"
#include "penpanel/base/sys_process.h"
#include "penpanel/driverlink/local_mail_client.h"
#include "penpanel/driverlink/virtual_device.h"

#include <QFileInfo>

#include <chrono>
#include <thread>

namespace penpanel {
namespace {

namespace fj = foundation::json;

void Post(const char* name, const Json::Value& payload) {
  CmdMsgParam p;
  p.jsParam = payload;
  PostCmdMsg(QLatin1String(name), p);
}

}  // namespace

void ZAdLoop::SetCfg(const Json::Value& cfg) {
  std::lock_guard lock(m_Lock);
  m_Cfg = cfg;
}

void ZAdLoop::StoreLoop(std::vector<AdPicture> loop) {
  std::lock_guard lock(m_Lock);
  m_Loop = std::move(loop);
}

std::vector<AdPicture> ZAdLoop::Loop() const {
  std::lock_guard lock(m_Lock);
  return m_Loop;
}

const Json::Value& ZAdLoop::RegionList() const {
  const std::string region = GetLocaleRegionCode().toUpper().toStdString();
  if (m_Cfg.isObject() && m_Cfg.isMember(region)) return m_Cfg[region];
  return fj::Member(m_Cfg, kAdDefaultRegion);
}

int ZAdLoop::Count() const {
  {
    std::lock_guard lock(m_Lock);
    if (!m_Loop.empty()) return static_cast<int>(m_Loop.size());
  }
  return LocalCount();
}

int ZAdLoop::LocalCount() const {
  std::lock_guard lock(m_Lock);
  const Json::Value& list = RegionList();
  return list.isArray() ? static_cast<int>(list.size()) : 0;
}

QString ZAdLoop::DefaultPicture(int index) const {
  std::lock_guard lock(m_Lock);
  const Json::Value& list = RegionList();
  if (!list.isArray() || list.empty() || index < 0) return {};
  const Json::ArrayIndex at = std::min<Json::ArrayIndex>(static_cast<Json::ArrayIndex>(index), list.size() - 1);
  return QString::fromStdString(fj::AsString(list[at]));
}

bool IsUpdateOffered(const UpdateOffer& offer, const QString& region) {
  if (!offer.validRegions.isEmpty())
    return offer.validRegions.contains(QStringLiteral("ALL")) || offer.validRegions.contains(region);
  if (!offer.invalidRegions.isEmpty()) return !offer.invalidRegions.contains(region);
  return true;
}

ZUser::ZUser() { m_Thread.SetPackHandle(this); }

ZUser::~ZUser() { m_Thread.Stop(); }

void ZUser::SetUpdateService(std::unique_ptr<IUpdateService> service) {
  std::lock_guard lock(m_ServiceLock);
  m_Service = std::move(service);
}

void ZUser::PostUpdateQuery(int64_t senderId, const QString& controlParam) {
  Json::Value payload(Json::objectValue);
  payload["SenderID"] = Json::Int64(senderId);
  payload["ControlParam"] = controlParam.toStdString();
  m_Thread.Start();
  m_Thread.PostCmd(ZCmdPack(kTaskUpdateQuery, payload));
}

void ZUser::PostPluginQuery() {
  m_Thread.Start();
  m_Thread.PostCmd(ZCmdPack(kTaskPluginQuery, 0));
}

void ZUser::PostOpenPencheck() {
  m_Thread.Start();
  ZCmdPack cur;
  if (m_Thread.HasCmd(ZCmdPack(kTaskOpenPencheck, 0)) || (m_Thread.GetCurPack(cur) && cur.nCmd == kTaskOpenPencheck))
    return;
  m_Thread.PostCmd(ZCmdPack(kTaskOpenPencheck, 0));
}

void ZUser::PostMailWhenReady(const QString& mailbox, const Json::Value& mail) {
  ZCmdPack pack(kTaskMailWhenReady, mail);
  pack.strText = mailbox;
  m_Thread.Start();
  m_Thread.PostCmd(pack);
}

void ZUser::HandlePack(ZCmdPack& pack) {
  switch (pack.nCmd) {
    case kTaskUpdateQuery:
      RunUpdateQuery(pack.jsData);
      break;
    case kTaskOpenPencheck:
      OpenPencheck();
      break;
    case kTaskPluginQuery: {
      std::lock_guard lock(m_ServiceLock);
      if (m_Service) m_Service->QueryNetPluginList();
      Post(msg::QUERY_PLUGINS_FINISH, Json::Value());
      break;
    }
    case kTaskMailWhenReady: {
      const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPeerStartWaitMs);
      while (!ZLocalMail::Exists(pack.strText) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (ZLocalMail::Exists(pack.strText))
        TheLocalMail().SendJson(pack.strText, pack.jsData);
      else
        TheLogFile().WriteLog(QStringLiteral("mailbox ") + pack.strText + QStringLiteral(" never appeared; mail dropped"));
      break;
    }
    default:
      break;
  }
}

void ZUser::RunUpdateQuery(const Json::Value& payload) {
  UpdateOffer offer;
  {
    std::lock_guard lock(m_ServiceLock);
    if (m_Service) m_Service->CheckUpdate(offer);
  }
  if (!offer.listRead) {
    Post(msg::AppUpdateCheckFailed, payload);
    return;
  }
  if (offer.type == 0 || !IsUpdateOffered(offer, GetLocaleRegionCode().toUpper())) {
    Post(msg::AppNotNeedUpdate, payload);
    return;
  }
  Json::Value answer = payload;
  answer["DownURL"] = offer.downUrl.toStdString();
  Post(msg::AppNeedUpdate, answer);
}

namespace {
ServiceSlot<ZUser> g_User("the background worker (ZUser)");
}  // namespace

void InstallUser(ZUser* user) { g_User.Install(user); }

ZUser& TheUser() { return g_User.Get(); }

void OpenPencheck() {
  const QString path = GetAppDirPath() + QChar('/') + QLatin1String(kPencheckProgram);
  if (QFileInfo(path).isFile() && StartDetachedMaximized(path, {})) {
    TheLogFile().WriteLog(QStringLiteral("OpenPencheck:") + path);
  } else {
    TheLogFile().WriteLog(QStringLiteral("OpenPencheck:%1  .the file is not exists").arg(path));
  }
}

std::optional<int64_t> SendCopyDataCmd(uint64_t target, int cmd, const Json::Value& param) {
  return foundation::SendCfgWndCmd(target, cmd, param, static_cast<uint64_t>(MainWindowHandle()),
                                   kCopyDataCmdTimeoutMs);
}

bool IsVersionSecondFieldSet() {
  const QStringList fields = GetRegDisplayVersion().split(QChar('.'));
  return fields.size() >= 4 && fields[1] != QLatin1String("0");
}

void LoadAdLoopCfg() { SetAdLoopCfg(TheResPack().ReadJson(QLatin1String(kAdCfgEntry))); }

void SetAdLoopCfg(const Json::Value& cfg) { TheUser().Ads().SetCfg(cfg); }

void StoreLoopAdPaths(const Json::Value& data) {
  if (!data.isArray() || data.empty()) return;
  std::vector<AdPicture> list;
  for (const Json::Value& e : data) {
    list.push_back({QString::fromStdString(fj::GetString(e, "ImgSavePath")),
                    QString::fromStdString(fj::GetString(e, "url"))});
  }
  TheUser().Ads().StoreLoop(std::move(list));
}

int GetLocalAdPictureCount() { return TheUser().Ads().LocalCount(); }

int GetAdPictureCount() { return TheUser().Ads().Count(); }

QString GetDefaultAdPictures(int index) { return TheUser().Ads().DefaultPicture(index); }

bool GetAdPicturePaths(int index, AdPicture& out) {
  out.link.clear();
  const std::vector<AdPicture> loop = TheUser().Ads().Loop();
  if (loop.empty()) {
    out.path = QLatin1String(kAdPictureFolder) + GetDefaultAdPictures(index);
  } else {
    const size_t at = index < 0 ? 0 : std::min<size_t>(static_cast<size_t>(index), loop.size() - 1);
    out = loop[at];
    if (!QFileInfo(out.path).isFile()) out.path = QLatin1String(kAdFallbackPicture);
  }
  if (IsDisableAdPicLoop()) out.path = QLatin1String(kAdFallbackPicture);
  return true;
}

}  // namespace penpanel
