#include "penpanel/app/app_services.h"

#include "penpanel/driverlink/virtual_device.h"

namespace penpanel {

AppServices::AppServices(IDesktop& desktop)
    : m_Services{m_Log.Get(),         m_ResPack.Get(),    m_DataPack.Get(),
                 m_Model.Get(),     m_Mail.Get(),       m_User.Get(),
                 m_DownLoader.Get(),  m_Pictures.Get(),   desktop} {}

AppServices::~AppServices() { DeleteDriverLink(); }

void AppServices::StartCmdBus() {
  if (!m_CmdBus) m_CmdBus.emplace();
}

}  // namespace penpanel
