#include "penfetch/core/user.h"

#include <chrono>
#include <filesystem>

#include "InstallUpdateUninstall/common/tool_sys_helpers.h"
#include "foundation/display_lists.h"
#include "foundation/json_helpers.h"
#include "foundation/log_file.h"
#include "foundation/sys_helpers.h"
#include "penfetch/core/ad_query.h"
#include "penfetch/core/fetch_cfg.h"
#include "penfetch/core/http_form.h"
#include "penfetch/core/mem_zip.h"
#include "platform/core/clock.h"
#include "protocol/penfetch_cmds.h"

namespace penfetch {
namespace {

namespace fs = std::filesystem;
namespace json = foundation::json;

int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(platform::Clock().Now().time_since_epoch()).count();
}

std::string OsName() { return tools::ZSys::GetOSName(tools::ZSys::GetKernel32Version()); }

}  // namespace

Json::Value BuildUsageRecord(const Json::Value& record, const std::string& rdCode, platform::IDisplays& displays,
                             const std::string& osName, int64_t now) {
  Json::Value out = record.isObject() ? record : Json::Value(Json::objectValue);
  foundation::ZDisplayList list;
  list.Refresh(displays);
  Json::Value screens(Json::arrayValue);
  for (const foundation::ZDisplayInfo& d : list.Items()) {
    Json::Value s(Json::objectValue);
    s["width"] = d.width;
    s["height"] = d.height;
    s["mliw"] = d.mliw;
    s["mlih"] = d.mlih;
    screens.append(s);
  }
  Json::Value system(Json::objectValue);
  system["screenInfo"] = screens;
  out["SystemInfo"] = system;
  out["RDCode"] = rdCode;
  out["Region"] = GetRegionCode();
  out["UserID"] = GetUserID();
  out["OS"] = osName;
  out["Time"] = Json::Int64(now);
  return out;
}

std::string DownloadFileName(const std::string& address) {
  const std::string bare = address.substr(0, address.find_first_of("?#"));
  std::string name = foundation::GetFileNameOfPath(bare);
  if (name.empty() && bare.find_first_of("/\\") == std::string::npos) name = bare;
  for (char& ch : name) {
    const bool safe = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                      ch == '.' || ch == '-' || ch == '_' || ch == '+' || static_cast<unsigned char>(ch) >= 0x80;
    if (!safe) ch = '_';
  }
  if (name.empty() || name.find_first_not_of('.') == std::string::npos) return {};
  if (name == kAdRecordFile || name == kAdImageFile || name.size() > 200) return {};
  if (name.size() > 5 && name.compare(name.size() - 5, 5, kPartSuffix) == 0) return {};
  return name;
}

ZUser::ZUser(IUserHost& host) : m_Host(host) { m_Down.SetCancelFlag(&m_Cancel); }

ZUser::~ZUser() {
  m_Cancel = true;
  m_Worker.Stop();
  std::list<std::unique_ptr<Download>> downloads;
  {
    std::lock_guard lock(m_DownLock);
    m_Closing = true;
    m_Waiting.clear();
    downloads.swap(m_Downloads);
  }
  for (auto& d : downloads) d->thread.join();  // each takes the lock as it ends
}

void ZUser::Queue(const foundation::ZCmdPack& pack) {
  m_Worker.Start();
  m_Worker.PostCmd(pack);
}

void ZUser::QueueAdQuery() { Queue(foundation::ZCmdPack(kJobAdQuery)); }

void ZUser::QueueLoopAdQuery() {
  if (foundation::TrimBlanks(GetAdUrl()).empty()) return;
  Queue(foundation::ZCmdPack(kJobLoopAdQuery));
}

void ZUser::QueueRecord(const Json::Value& data) {
  foundation::ZCmdPack pack(kJobRecord);
  pack.jsData = data;
  Queue(pack);
}

void ZUser::QueueDownload(const std::string& address) {
  std::lock_guard lock(m_DownLock);
  if (m_Closing) return;
  // A finished thread is joined here, by a thread that is none of them.
  m_Downloads.remove_if([](const std::unique_ptr<Download>& d) {
    if (!d->done) return false;
    d->thread.join();
    return true;
  });
  m_Waiting.push_back(address);
  StartWaitingDownloads();
  if (!m_Waiting.empty() && m_Waiting.back() == address)
    foundation::LogFile().WriteLog("download waits its turn: " + address);
}

void ZUser::StartWaitingDownloads() {
  for (auto it = m_Waiting.begin(); it != m_Waiting.end() && m_Running < kMaxParallelDownloads;) {
    const std::string address = *it;
    const std::string name = DownloadFileName(address);
    if (!name.empty() && m_DownNames.count(name) > 0) {
      ++it;  // that file is being fetched: this one follows it
      continue;
    }
    it = m_Waiting.erase(it);
    if (!name.empty()) m_DownNames.insert(name);
    ++m_Running;
    auto download = std::make_unique<Download>();
    Download* own = download.get();
    download->thread = std::thread([this, own, address, name] {
      DoDownload(address);
      std::lock_guard guard(m_DownLock);
      m_DownNames.erase(name);
      --m_Running;
      own->done = true;
      if (!m_Closing) StartWaitingDownloads();
    });
    m_Downloads.push_back(std::move(download));
  }
}

void ZUser::HandlePack(const foundation::ZCmdPack& pack) {
  switch (pack.nCmd) {
    case kJobAdQuery: DoAdQuery(); break;
    case kJobLoopAdQuery: DoLoopAdQuery(); break;
    case kJobRecord: SubmitRecord(pack.jsData); break;
    default: break;
  }
}

Json::Value ZUser::DownloadAdImage(const Json::Value& ad) {
  const std::string address(foundation::TrimBlanks(json::GetString(ad, "img")));
  if (address.empty()) return Json::Value();
  const int64_t size = ISynDownObj::FileSize_WinHttp(address);
  if (size > kMaxAdImageBytes) {
    foundation::LogFile().WriteLog("advertisement picture too large: " + std::to_string(size));
    return Json::Value();
  }
  if (IsSameAsLastAdImage(address)) return Json::Value();
  if (!PrepareDataDir()) return Json::Value();
  const std::string path = (fs::path(GetPenfetchDataDir()) / kAdImageFile).string();
  const int error = m_Down.DownUrl(address, path, 0);
  if (error != ISynDownObj::kOk) {
    foundation::LogFile().WriteLog("advertisement picture download failed: " + std::to_string(error));
    return Json::Value();
  }
  StoreLastAdImage(address);
  Json::Value result(Json::objectValue);
  result["ImgSavePath"] = path;
  result["url"] = json::GetString(ad, "url");
  return result;
}

Json::Value ZUser::DownloadLoopImages(const Json::Value& list) {
  if (!list.isArray()) return Json::Value();
  Json::Value result(Json::arrayValue);
  const bool folderOk = PrepareDataDir();
  for (const Json::Value& item : list) {
    const std::string address(foundation::TrimBlanks(json::GetString(item, "imageUrl")));
    if (address.empty() || !folderOk) continue;
    const int64_t probed = ISynDownObj::FileSize_WinHttp(address);
    const int64_t size = static_cast<int32_t>(static_cast<uint32_t>(probed & 0xFFFFFFFF));
    if (size == 0 || size > kMaxAdImageBytes) continue;
    const std::string path = (fs::path(GetPenfetchDataDir()) / LoopImageFileName(address)).string();
    uint64_t onDisk = 0;
    bool keep = false;
    if (foundation::ZPath::IsFileExistNoRedirect(path, &onDisk)) {
      keep = static_cast<int64_t>(onDisk) == size;
      if (!keep) tools::DeleteOneFile(path);
    }
    if (!keep) {
      ISynDownObj down(static_cast<uint64_t>(kMaxAdImageBytes), kAdImageTotalMs);
      down.SetCancelFlag(&m_Cancel);
      if (down.DownUrl(address, path, 0) != ISynDownObj::kOk) tools::DeleteOneFile(path);
    }
    if (foundation::ZPath::IsFileExistNoRedirect(path)) {
      Json::Value entry(Json::objectValue);
      entry["url"] = json::Member(item, "url");
      entry["ImgSavePath"] = path;
      result.append(entry);
    }
  }
  return result;
}

void ZUser::DoAdQuery() {
  Json::Value ad;
  QueryAdInfo(ad);
  const Json::Value show = DownloadAdImage(ad);
  if (!show.isNull()) m_Host.PostCmd(kCmdShowAdInfo, show);
}

void ZUser::DoLoopAdQuery() {
  Json::Value list;
  QueryLoopAdInfo(list);
  Json::Value mail(Json::objectValue);
  mail[protocol::kServerMemberCmd] = protocol::kCmdServerLoopAdList;
  mail[protocol::kServerMemberData] = DownloadLoopImages(list);
  m_Host.SendToPanel(mail);
}

void ZUser::SubmitRecord(const Json::Value& data) {
  const std::string rdCode = json::GetString(data, "RDCode");
  if (foundation::TrimBlanks(rdCode).empty()) {
    foundation::LogFile().WriteLogA("DoSubmitRecord fail.RDCode is empty!");
    return;
  }
  const int64_t createTime = NowSeconds();
  const std::string os = OsName();
  const Json::Value record = BuildUsageRecord(json::Member(data, "Record"), rdCode, m_Host.Displays(), os, NowSeconds());
  const std::string text = json::ToStyled(record);
  std::string content = text;
  content.push_back('\0');
  const std::string archive = ZipOneEntry(kRecordEntry, content);

  ZHttpForm form;
  form.AddField("device_model", std::string(foundation::TrimBlanks(rdCode)));
  form.AddField("ab", GetRegionCode());
  form.AddField("user_id", GetUserID());
  form.AddField("create_time", std::to_string(createTime));
  form.AddField("os", os);
  form.SetFile(archive, kRecordEntry, "binary_data", kRecordContentType);
  ZHttpUploader uploader;
  const int result = uploader.Post(GetServerUrl() + kUploadPath, form);
  foundation::LogFile().WriteLog("提交:" + GetServerUrl() + kUploadPath + "\n\r  Data:" + text);
  foundation::LogFile().WriteLogA("upload result " + std::to_string(result) + ", reply: " + uploader.GetReply());
}

Json::Value ZUser::DownloadFile(const std::string& address) {
  if (address.empty()) return Json::Value();
  const std::string name = DownloadFileName(address);
  const std::string path = (fs::path(GetPenfetchDataDir()) / (name.empty() ? "download" : name)).string();
  int error = ISynDownObj::kBadArgs;
  if (name.empty()) {
    foundation::LogFile().WriteLog("download refused, no usable file name: " + address);
  } else if (PrepareDataDir()) {
    ISynDownObj down;
    down.SetCancelFlag(&m_Cancel);
    error = down.DownUrl(address, path, 0);
    foundation::LogFile().WriteLog("download " + address + ": " + std::to_string(error) + ", " +
                                   std::to_string(down.Received()) + " bytes");
  }
  Json::Value result(Json::objectValue);
  result["FileSavePath"] = path;
  result["url"] = address;
  result["statu"] = error == ISynDownObj::kOk ? 1 : 0;
  return result;
}

void ZUser::DoDownload(const std::string& address) { AnswerDownload(DownloadFile(address)); }

void ZUser::AnswerDownload(const Json::Value& data) {
  Json::Value mail(Json::objectValue);
  mail[protocol::kServerMemberCmd] = protocol::kCmdServerDownloaded;
  mail[protocol::kServerMemberData] = data;
  m_Host.SendToPanel(mail);
}

}  // namespace penfetch
