#pragma once
// What the stand-in pages share: the page box, the top bar and the guarded
// single instances.

#include "foundation/json_util.h"
#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/color_table.h"
#include "penpanel/base/data_pack.h"
#include "penpanel/base/language.h"
#include "penpanel/base/log_file.h"
#include "penpanel/base/settings.h"
#include "penpanel/driverlink/current_device.h"
#include "penpanel/driverlink/device_desc.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/shell/hot_key.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/img_view.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/paint_helpers.h"
#include "penpanel/widgets/skin_lookup.h"
#include "protocol/driver_link.h"

#include <QPointer>
#include <QVBoxLayout>

namespace penpanel::stand_in {


inline constexpr int kTopBarHeight = 44;
inline constexpr int kCellWidth = 278;
inline constexpr int kCellHeight = 211;
inline constexpr const char* kProductTitle = "Norvi Tablet";
inline constexpr QRgb kHintGrey = 0xFF969899;

// The page's own layout holding one vertical box.
inline ZVBoxUI* PageBox(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* box = new ZVBoxUI();
  layout->addWidget(box);
  return box;
}

// Its clicks go to the main window's button slot.
inline ZButton* MainWindowButton(const QString& name, const QString& image, const QString& tip) {
  ZButton* button = CreateButton(name, QString(), 0, 2, 32, 32);
  button->SetNormalImageAttr(GetSkinImage(image), QStringLiteral("dest='4,4,28,28'"));
  button->SetHotBkImage(LoadSkinImage(QStringLiteral("Rect2.png")));
  button->setToolTip(Translate(tip));
  button->margin.top = 6;
  if (QWidget* main = FindTopLevelWidget(QStringLiteral("MainWindow")))
    QObject::connect(button, SIGNAL(Clicked(ZButton*)), main, SLOT(OnBtnClicked(ZButton*)));
  return button;
}

inline ZHBoxUI* TopBar(bool withSetting) {
  auto* bar = new ZHBoxUI();
  bar->setFixedHeight(kTopBarHeight);
  bar->AddSpace(36);
  const QImage logoImage = GetSkinImage(QStringLiteral("logo.png"));
  auto* logo = new ZImgView(nullptr, &logoImage);
  logo->mode = ZImgView::kNatural;
  logo->setFixedSize(logoImage.size());
  logo->margin.top = (kTopBarHeight - logoImage.height()) / 2;
  bar->Add(logo);
  ZLabelUI* title = CreateLabel(QStringLiteral("ProductTitle"), QLatin1String(kProductTitle), GetColor("Text"), 29, 150, 0);
  bar->Add(title);
  bar->AddStretch();
  bar->Add(MainWindowButton(QStringLiteral("ZButtonUI_Guide"), QStringLiteral("guide0.png"), QStringLiteral("新功能引导")));
  if (withSetting) {
    bar->AddSpace(10);
    bar->Add(MainWindowButton(QStringLiteral("ZButtonUI_Setting"), QStringLiteral("setting.png"), QStringLiteral("设置")));
  }
  bar->AddSpace(20);
  return bar;
}

// Guarded: a window parented to the main window goes with it.
template <typename T>
QPointer<T>& Instance() {
  static QPointer<T> instance;
  return instance;
}


}  // namespace penpanel::stand_in
