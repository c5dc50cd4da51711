#pragma once
// Penpanel's model: the state the pages read and change, owned by one object
// the application builds at start-up and installs for the process — the
// current device with its pen and application and the pens already seen, the
// express-key document (EKeySetting.dt) with its file lock, the device
// descriptions (TabletCfg.dt, TabletLayout.dt) with their caches, and
// Setting.json's values. The named functions (`GetCurrentDeviceInfo`,
// `LoadEKeySetting`, `GetSkin`, ...) work on the installed model.
//
// The model never mails Penhost: a change Penhost must hear of goes to the
// attached `IPenhostLink` (the device proxy). GUI thread only, except the
// copy writer's own thread (ekey_backup_writer.h).

#include "foundation/tablet_desc_file.h"
#include "penpanel/base/installed_service.h"
#include "penpanel/base/lock_obj.h"
#include "penpanel/model/device_desc.h"
#include "penpanel/model/device_info.h"
#include "penpanel/model/ekey_backup_writer.h"

#include <json/value.h>

#include <QString>

#include <map>
#include <string>

namespace penpanel {

// What the model asks of the device proxy; the proxy attaches itself while it lives.
class IPenhostLink {
 public:
  virtual ~IPenhostLink() = default;
  // The current pen changed and Penhost is to use it ("PenID" of the set-pen command).
  virtual void SendCurrentPenId(int penId) = 0;
  // The current application changed; `path` as the caller gave it (command 40).
  virtual void SendCurrentAppPath(const QString& path) = 0;
};

// The current device record (with the current pen id), the configured name of
// the current application, and pen.json's pens per model.
struct CurrentDeviceState {
  DeviceInfo device;
  QString appPath;
  Json::Value knownPens{Json::objectValue};
};

// EKeySetting.dt held as one document.
struct EKeyStoreState {
  Json::Value doc;
  // The file's bytes as this store last read or wrote them: what Penhost's
  // write-backs are told apart from (parsed only when the file changed since).
  std::string seenBytes;
  QString path;
  ZLockObj lock;
  bool lockOpen = false;
  EKeyBackupWriter backups;  // last: its thread goes first
};

// The device descriptions and the Qt forms made of them.
struct DeviceDescTables {
  foundation::ZTabletDescFile file;
  std::map<QString, sTabletCfg> cfgCache;
  std::map<QString, TabletLayout> layoutCache;
  std::map<int, QString> penNames;
};

// Setting.json's document as loaded and last written.
struct SettingsState {
  Json::Value doc{Json::objectValue};
};

class PanelModel {
 public:
  PanelModel() = default;
  PanelModel(const PanelModel&) = delete;
  PanelModel& operator=(const PanelModel&) = delete;

  // The device proxy while it lives; null detaches. Without one, a change stays in the model.
  void AttachLink(IPenhostLink* link) { m_Link = link; }
  IPenhostLink* Link() const { return m_Link; }

  SettingsState settings;
  DeviceDescTables descs;
  EKeyStoreState ekeys;
  CurrentDeviceState current;

 private:
  IPenhostLink* m_Link = nullptr;
};

// The application's one installation point sets it (null when the model goes).
void InstallPanelModel(PanelModel* model);
// The installed model; using it before installation aborts with a message.
PanelModel& TheModel();

// A model installed for this object's lifetime: for a program or test that
// uses the model without the application's services (tools, fuzzers, the
// lower layers' tests).
using InstalledModel = ScopedService<PanelModel, &InstallPanelModel>;

}  // namespace penpanel
