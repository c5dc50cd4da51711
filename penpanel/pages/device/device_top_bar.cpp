/*
 * Assembles the bar from left to right: logo, product title, a stretch, then the icon buttons,
 * which the stretch pushes to the right end. The caller takes the returned bar into its own
 * layout, and the clicks go past the page straight to the owner.
 */
#include "penpanel/pages/device/device_top_bar.h"

#include "penpanel/base/color_table.h"
#include "penpanel/base/language.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/img_view.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/skin_lookup.h"

namespace penpanel {

namespace {

// The button's clicks go to the owner's slot.
ZButton* OwnerButton(QWidget& owner, const QString& name, const QString& image, const QString& tip) {
  ZButton* button = CreateButton(name, QString(), 0, 2, 32, 32);
  button->SetNormalImageAttr(GetSkinImage(image), QStringLiteral("dest='4,4,28,28'"));
  button->SetHotBkImage(LoadSkinImage(QStringLiteral("Rect2.png")));
  button->setToolTip(Translate(tip));
  // Centres the button in the bar: 6 + 32 + 6 = 44.
  button->margin = Edges{0, 6, 0, 0};
  // The connection is made by name because the owner is known only as a QWidget. The slot is
  // looked up at run time, so renaming OnBtnClicked in the owner still compiles but breaks the
  // buttons.
  QObject::connect(button, SIGNAL(Clicked(ZButton*)), &owner, SLOT(OnBtnClicked(ZButton*)));
  return button;
}

}  // namespace

ZHBoxUI* CreateDeviceTopBar(QWidget& owner, bool withSettingButton) {
  auto* bar = new ZHBoxUI();
  bar->setFixedHeight(kPageTopBarHeight);
  bar->AddSpace(36);
  const QImage logoImage = GetSkinImage(QStringLiteral("logo.png"));
  auto* logo = new ZImgView(nullptr, &logoImage);
  logo->mode = ZImgView::kNatural;
  logo->setFixedSize(logoImage.size());
  // Centres the logo: an image 24 high gets (44 - 24) / 2 = 10 above it.
  logo->margin = Edges{0, (kPageTopBarHeight - logoImage.height()) / 2, 0, 0};
  bar->Add(logo);
  bar->Add(CreateLabel(QStringLiteral("ZLabelUI_ProductTitle"), QLatin1String(kProductTitle), Colors().Text, 29, 150, 0));
  bar->AddStretch();
  bar->Add(
      OwnerButton(owner, QStringLiteral("ZButtonUI_Guide"), QStringLiteral("guide0.png"), QStringLiteral("新功能引导")));
  if (withSettingButton) {
    bar->AddSpace(10);
    bar->Add(
        OwnerButton(owner, QStringLiteral("ZButtonUI_Setting"), QStringLiteral("setting.png"), QStringLiteral("设置")));
  }
  bar->AddSpace(20);
  return bar;
}

}  // namespace penpanel
