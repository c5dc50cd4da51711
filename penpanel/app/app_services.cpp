#include "penpanel/app/app_services.h"

#include "penpanel/base/data_pack.h"
#include "penpanel/base/log_file.h"
#include "penpanel/base/res_pack.h"
#include "penpanel/driverlink/local_mail_client.h"
#include "penpanel/driverlink/user_worker.h"
#include "penpanel/driverlink/virtual_device.h"
#include "penpanel/model/panel_model.h"
#include "penpanel/net/down_loader.h"
#include "penpanel/net/net_img.h"

namespace penpanel {
namespace {

PanelModel& Installed(PanelModel& model) {
  InstallPanelModel(&model);
  return model;
}

}  // namespace

// The members are made in the order the struct declares them.
AppServices::AppServices(IDesktop& desktop)
    : m_Model(std::make_unique<PanelModel>()),
      m_Services{TheLogFile(),
                 TheResPack(),
                 TheDataPack(),
                 Installed(*m_Model),
                 TheLocalMail(),
                 TheUser(),
                 TheDownLoader(),
                 TheNetImgDownLoadCenter(),
                 desktop} {}

AppServices::~AppServices() {
  DeleteDriverLink();
  InstallPanelModel(nullptr);
}

}  // namespace penpanel
