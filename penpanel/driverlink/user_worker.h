#pragma once
// ZUser, the settings application's background worker: one work thread for
// the update query (with the region rule), the plug-in query, opening
// Pencheck, and mail that must wait for a peer that was just started; and the
// advertisement pictures the disconnected page shows.

#include "penpanel/base/installed_service.h"
#include "penpanel/base/cmd_pack_worker.h"

#include <json/value.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <mutex>
#include <vector>

namespace penpanel {

inline constexpr int kTaskUpdateQuery = 103;
inline constexpr int kTaskOpenPencheck = 104;
inline constexpr int kTaskPluginQuery = 105;
// Ours: a mail held until its peer's mailbox appears.
inline constexpr int kTaskMailWhenReady = 106;
inline constexpr int kPeerStartWaitMs = 10000;
inline constexpr const char* kPencheckProgram = "pencheck";
inline constexpr const char* kAdCfgEntry = "skin/Images1/UI/ADLoop/AdCfg.js";
inline constexpr const char* kAdPictureFolder = "skin/Images1/UI/ADLoop/";
inline constexpr const char* kAdFallbackPicture = "skin/Images1/UI/ad1.jpg";
inline constexpr const char* kAdDefaultRegion = "Defualt";

// What the update check found (the part the region rule needs).
struct UpdateOffer {
  int type = 0;  // 0 none, 1 normal, 2 forced
  QString downUrl;
  QStringList validRegions;
  QStringList invalidRegions;
  bool listRead = true;  // false: the update list could not be fetched or read
};

// The update and plug-in services of the shell; installed once at start-up.
class IUpdateService {
 public:
  virtual ~IUpdateService() = default;
  // Fills `offer`; its type decides.
  virtual void CheckUpdate(UpdateOffer& offer) = 0;
  // Refills the online plug-in list.
  virtual void QueryNetPluginList() = 0;
};

// The region rule: allowed regions win ("ALL" or the region), then excluded ones.
bool IsUpdateOffered(const UpdateOffer& offer, const QString& region);

struct AdPicture {
  QString path;
  QString link;
};

// The advertisement pictures: the shipped table by region (AdCfg.js) and the
// downloaded loop, which wins when it has any. Any thread.
class ZAdLoop {
 public:
  void SetCfg(const Json::Value& cfg);
  void StoreLoop(std::vector<AdPicture> loop);
  std::vector<AdPicture> Loop() const;
  // The loop's size when it has any, else the region's.
  int Count() const;
  int LocalCount() const;
  QString DefaultPicture(int index) const;

 private:
  // The picture names of the locale's region, else of "Defualt". Under the lock.
  const Json::Value& RegionList() const;

  mutable std::mutex m_Lock;  // guards both members
  Json::Value m_Cfg;
  std::vector<AdPicture> m_Loop;
};

class ZUser final : public CPackHandle {
 public:
  ZUser();
  ~ZUser() override;  // waits for the running task; queued ones are dropped

  void SetUpdateService(std::unique_ptr<IUpdateService> service);
  void PostUpdateQuery(int64_t senderId, const QString& controlParam);
  void PostPluginQuery();
  void PostOpenPencheck();
  void PostMailWhenReady(const QString& mailbox, const Json::Value& mail);
  void HandlePack(ZCmdPack& pack) override;
  ZAdLoop& Ads() { return m_Ads; }

  int m_UpdateConfirmed = 0;

 private:
  void RunUpdateQuery(const Json::Value& payload);

  std::mutex m_ServiceLock;  // guards m_Service
  std::unique_ptr<IUpdateService> m_Service;
  ZAdLoop m_Ads;
  ZWorkThread m_Thread;
};

// The process's background worker: the installed one (see installed_service.h).
void InstallUser(ZUser* user);
ZUser& TheUser();
using InstalledUser = ScopedService<ZUser, &InstallUser>;
void OpenPencheck();
bool IsVersionSecondFieldSet();
// Sends `target` the JSON command {"cmd", "param", "MsgWnd": the main window}
// as the suite's copied data; the window's answer, or nullopt when it is
// gone, refuses or does not answer within kCopyDataCmdTimeoutMs.
inline constexpr uint32_t kCopyDataCmdTimeoutMs = 5000;
std::optional<int64_t> SendCopyDataCmd(uint64_t target, int cmd, const Json::Value& param);

void LoadAdLoopCfg();
void SetAdLoopCfg(const Json::Value& cfg);
void StoreLoopAdPaths(const Json::Value& data);
int GetAdPictureCount();
int GetLocalAdPictureCount();
QString GetDefaultAdPictures(int index);
bool GetAdPicturePaths(int index, AdPicture& out);

}  // namespace penpanel
