#include "penpanel/app/stand_in/sys_setting_page.h"

#include "penpanel/app/stand_in/stand_in_util.h"

namespace penpanel {

using namespace stand_in;

ZSysSettingPage::ZSysSettingPage(QWidget* parent) : ZControlUI(parent) {
  setObjectName(QStringLiteral("ZSysSettingPage"));
  SetBkColor(OpaqueColor(GetColor("SettingPageBK")));
  ZVBoxUI* box = PageBox(this);
  auto* bar = new ZHBoxUI();
  bar->setFixedHeight(kTopBarHeight);
  bar->AddSpace(20);
  ZButton* back = CreateButton(QStringLiteral("ZSysSettingPage_ZButtonUI_BackUp"), QString(), 0, 2, 32, 32);
  back->SetNormalImage(LoadSkinImage(QStringLiteral("toleft.png")));
  back->SetHotBkImage(LoadSkinImage(QStringLiteral("Rect2.png")));
  back->margin.top = 6;
  if (QWidget* main = FindTopLevelWidget(QStringLiteral("MainWindow")))
    connect(back, SIGNAL(Clicked(ZButton*)), main, SLOT(OnBtnClicked(ZButton*)));
  bar->Add(back);
  bar->Add(CreateLabel(QStringLiteral("SysSettingTitle"), QStringLiteral("设置"), GetColor("Text"), 29, 120, 0));
  bar->AddStretch();
  box->Add(bar);
  box->AddStretch();

  const auto mods = [](bool shift, bool ctrl, bool alt, bool win) {
    return uint32_t{(alt ? MOD_ALT : 0u) | (ctrl ? MOD_CONTROL : 0u) | (shift ? MOD_SHIFT : 0u) | (win ? MOD_WIN : 0u)};
  };
  bool shift = false, ctrl = false, alt = false, win = false;
  int key = 0;
  GetShowWndHotKey(shift, ctrl, alt, win, key);
  RegisterGlobalHotKey(QLatin1String(kHotKeyShowMainWnd), mods(shift, ctrl, alt, win), static_cast<uint32_t>(key));
  GetChangeScrHotKey(shift, ctrl, alt, win, key);
  RegisterGlobalHotKey(QLatin1String(kHotKeyCheckScreen), mods(shift, ctrl, alt, win), static_cast<uint32_t>(key));
}

}  // namespace penpanel
