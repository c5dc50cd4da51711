#include "penhost/input/tablet_hooks.h"

#include "penhost/input/key_report_handler.h"
#include "penhost/input/tablet_mapping.h"

namespace penhost::input {

std::unique_ptr<IKeyReportHandler> ITabletHooks::CreateKeyReportHandler(ZTabletObj&) {
  return std::make_unique<ZNoKeyReports>();
}

std::unique_ptr<ZTabletMapping> ITabletHooks::CreateMapping(const ZMappingDevice&) { return nullptr; }

}  // namespace penhost::input
