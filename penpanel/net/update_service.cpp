#include "penpanel/net/update_service.h"

#include "penpanel/net/server_proxy.h"
#include "penpanel/net/update_info.h"

namespace penpanel {

void ZUpdateService::CheckUpdate(UpdateOffer& offer) {
  sUpdateInfo info;
  QString currentVersion;
  offer.type = CheckUpdateType(info, currentVersion, &offer.listRead);
  offer.downUrl = info.strSetupPackURL;
  offer.validRegions = QStringList(info.setValidRegion.begin(), info.setValidRegion.end());
  offer.invalidRegions = QStringList(info.setInvalidRegion.begin(), info.setInvalidRegion.end());
}

void ZUpdateService::QueryNetPluginList() { penpanel::QueryNetPluginList(); }

}  // namespace penpanel
