#include "penpanel/app/app_services.h"

#include "penpanel/base/app_dirs.h"

namespace penpanel {

AppServices::AppServices(AppSetup setup)
    : m_System(std::move(setup.backends.system)),
      m_HotKeys(std::move(setup.backends.hotKeys)),
      m_Services{m_Log.Get(),         m_ResPack.Get(),    m_DataPack.Get(),
                 m_Model.Get(),     m_Mail.Get(),       m_User.Get(),
                 m_DownLoader.Get(),  m_Pictures.Get(),   setup.desktop} {
  if (!setup.programFolder.isEmpty()) SetAppDirPath(setup.programFolder);
  // The loading logs: the log is opened first.
  if (!setup.logFolder.isEmpty()) OpenAppLog(setup.logFolder);
  m_Loaded = setup.load && LoadAppServices();
}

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
