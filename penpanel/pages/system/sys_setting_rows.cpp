#include "penpanel/pages/system/sys_setting_rows.h"

#include "penpanel/base/sys_services.h"
#include "penpanel/driverlink/setting_cmds.h"
#include "penpanel/model/settings.h"

namespace penpanel {
namespace {

void StoreShareData(bool on) {
  SetShareAndCheckData(on);
  // Usage and diagnostic records leave only while this switch is on.
  SetEnableFeedback(on);
}

constexpr int kSkinDark = 1;

}  // namespace

const OptionRow kAutoUpdateRow{"ZSysSettingPage_ZOptionUI_AutoUpdate", "自动安装更新", &IsAutoInstallUpdate,
                               &SetAutoInstallUpdate};
const OptionRow kShareDataRow{"ZSysSettingPage_ZOptionUI_ShareData", "共享诊断和使用数据", &IsEnableFeedback,
                              &StoreShareData};
const OptionRow kStartUpRow{"ZSysSettingPage_ZOptionUI_StartUp", "开机自启动", &IsAutoStart, &SetAutoStart};
const OptionRow kInjectRow{"ZSysSettingPage_COptionUI_EnableJect", "开启Inject", &IsEnableInject, &SetEnableInject};

namespace {
constexpr const OptionRow* kOptionRows[] = {&kAutoUpdateRow, &kShareDataRow, &kStartUpRow, &kInjectRow};
constexpr SkinRow kSkinRows[] = {{"Skin_Light", "skin_light.png", "浅色", kSkinLight},
                                 {"Skin_Dark", "skin_dark.png", "深色", kSkinDark}};
}  // namespace

std::span<const OptionRow* const> OptionRows() { return kOptionRows; }
std::span<const SkinRow> SkinRows() { return kSkinRows; }

bool IsStoredSkin(const SkinRow& row) { return (GetSkin() != kSkinLight) == (row.skin != kSkinLight); }

}  // namespace penpanel
