// The larger keypad page's key groups and the texts of the keypad's display.
#include "penpanel/pages/expresskeys/plate_shortcut_page_pad_b.h"

#include "penpanel/base/app_dirs.h"
#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/language.h"
#include "penpanel/base/small_helpers.h"
#include "penpanel/base/sys_process.h"
#include "penpanel/driverlink/app_sections.h"
#include "penpanel/driverlink/config_funcs.h"
#include "penpanel/model/current_device.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/driverlink/key_groups.h"
#include "penpanel/pages/expresskeys/key_area.h"
#include "penpanel/widgets/edit_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/menu_bar.h"
#include "penpanel/widgets/option_ui.h"

#include <cstdlib>

namespace penpanel {

namespace {

// Driver command that carries the keypad's display texts.
inline constexpr int kCmdKeypadTexts = 41;

}  // namespace

void ZPlateShortcutPage_PadB::OnKeyGroupUpDown(const CmdMsgParam& param, bool up) {
  DeviceInfo dev;
  const QString model = ModelOfPayloadDevice(param.jsParam, &dev);
  SetKeyGroupIndexOf(model, KeypadGroupStep(GetKeyGroupIndexOf(model), up));
  PostUIConfigChanged(true);
  const QString front = GetForegroundAppPath().trimmed();
  if (front == GetAppFilePath().trimmed()) {
    if (!model.isEmpty() && model == GetCurrentModelCode()) RefreshKeyFuncTip();
    RefreshGroupName(true);
  } else {
    SendKeyTexts(kKeyTextsRefresh, front);
    RefreshGroupName(false);
  }
}

// The name is shown without notification: showing it must not store it again.
void ZPlateShortcutPage_PadB::RefreshGroupName(bool send) {
  const int index = GetKeyGroupIndex();
  const QString stored = GetKeyGroupName(GetCurrentAppPathRef(), index);
  if (auto* edit = findChild<ZEditUI*>(QStringLiteral("ZEditUI_GroupName")))
    edit->SetText(Translate(FindSourceText(stored)), false);
  if (auto* label = findChild<ZLabelUI*>(QStringLiteral("ZLableUI_GoupIndex"))) label->SetText(QString::number(index + 1));
  if (send) SendKeyTexts(kKeyTextsRefresh, QString());
}

void ZPlateShortcutPage_PadB::SendKeyTexts(int type, const QString& appPath) {
  const QString model = QLatin1String(kKeypadLargeModel);
  QString app;
  if (appPath.trimmed().isEmpty() || appPath.trimmed() == GetAppFilePath().trimmed()) app = GetCurrentAppPathRef();
  else app = FindAppPathOf(model, appPath);
  const int group = GetKeyGroupIndexOf(model);
  TabFuncCfg cfg;
  LoadTabFuncCfgOf(model, app, cfg);
  QStringList texts;
  for (int i = 0; i < kKeypadKeyTextCount; ++i) {
    sKeyFunc rec;
    cfg.GetKeyFunc(kKindHKeys, i, rec);
    texts << KeyFuncText(rec, model, false);
  }
  const Json::Value obj =
      KeyTextsJson(type, GetCurrentMSecs(), group, GetKeyGroupNameOf(model, app, group), texts);
  QStringList uuids;
  GetDeviceList(uuids);
  for (const QString& uuid : uuids) {
    DeviceInfo dev;
    if (GetDeviceInfo(uuid, dev) && dev.modelCode == model) SendDriverCmdToDevice(uuid, kCmdKeypadTexts, obj);
  }
}

void ZPlateShortcutPage_PadB::OnPadConnected(const DeviceInfo& dev) {
  m_ForegroundTimer.start(kForegroundPollMs);
  TabFuncCfg cfg;
  LoadTabFuncCfgOf(dev.modelCode, QString(), cfg);
  SetDeviceRotateDegree(dev.uuid, std::abs(cfg.GetRotateDegree()));
  RefreshGroupName(true);
}

}  // namespace penpanel
