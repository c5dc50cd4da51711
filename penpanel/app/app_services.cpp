#include "penpanel/app/app_services.h"

namespace penpanel {

AppServices::AppServices(IDesktop& desktop, std::unique_ptr<platform::IGlobalHotKeys> hotKeys)
    : m_HotKeys(std::move(hotKeys)),
      m_Services{m_Log.Get(),         m_ResPack.Get(),    m_DataPack.Get(),
                 m_Model.Get(),     m_Mail.Get(),       m_User.Get(),
                 m_DownLoader.Get(),  m_Pictures.Get(),   desktop} {}

AppServices::~AppServices() { EndDriverLink(); }

void AppServices::StartCmdBus() {
  if (!m_CmdBus) m_CmdBus.emplace();
}

ZVirtualDevice& AppServices::MakeDriverLink() {
  if (!m_DriverLink) m_DriverLink.emplace();
  return m_DriverLink->Get();
}

void AppServices::EndDriverLink() { m_DriverLink.reset(); }

}  // namespace penpanel
