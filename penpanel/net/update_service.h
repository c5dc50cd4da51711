#pragma once
// The update and plug-in services the background worker calls: the update
// check of this library behind the worker's IUpdateService.

#include "penpanel/driverlink/user_worker.h"

namespace penpanel {

class ZUpdateService final : public IUpdateService {
 public:
  void CheckUpdate(UpdateOffer& offer) override;
  void QueryNetPluginList() override;
};

}  // namespace penpanel
