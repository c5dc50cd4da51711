#include "penpanel/pages/expresskeys/key_area.h"

#include "foundation/json_helpers.h"
#include "penpanel/base/app_cfg_access.h"
#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/color_table.h"
#include "penpanel/base/data_pack.h"
#include "penpanel/base/text_window.h"
#include "penpanel/model/current_device.h"
#include "penpanel/model/device_desc.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/driverlink/config_funcs.h"
#include "penpanel/driverlink/key_groups.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/comb_ui.h"
#include "penpanel/widgets/desktop.h"
#include "penpanel/widgets/geometry.h"
#include "penpanel/widgets/list_ui.h"
#include "penpanel/widgets/image_attr.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/menu_bar.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/paint_helpers.h"
#include "penpanel/widgets/skin_lookup.h"

#include <QFontMetrics>
#include <QImage>
#include <QTabWidget>

namespace penpanel {
namespace fj = foundation::json;

namespace {

inline constexpr int kTipWidth = 300;
inline constexpr int kTipHeight = 28;
inline constexpr int kIconSize = 24;
inline constexpr int kIconBarWidth = 40;
inline constexpr int kIconGap = 8;
inline constexpr QRgb kWhite = 0xFFFFFFFF;

KeyAreaNames MakeNames(KeyPage page, const QString& prefix) {
  KeyAreaNames n{page, {}, {}, {}, {}, {}, {}, {}, {}, {}};
  n.hardKey = prefix + QStringLiteral("COptionUI_TabletKey_H");
  n.dial = prefix + QStringLiteral("COptionUI_TabletKey_M");
  n.softKey = page == KeyPage::Tablet ? QStringLiteral("COptionUI_TabletKey_S") : QString();
  n.emptyKey = prefix + QStringLiteral("COptionUI_EmptyEKBtn");
  n.batterySpace = prefix + QStringLiteral("SpaceName_Battery");
  n.blueToothSpace = prefix + QStringLiteral("SpaceName_BlueTooth");
  n.guide = prefix + QStringLiteral("ZButtonUI_Guide");
  n.keyTag = prefix + QStringLiteral("ZPlateShortcutPage");
  n.dialTag = prefix + QStringLiteral("ZPlateShortcutPage_MKey");
  return n;
}

QImage Third(const QImage& picture, int part) {
  const int h3 = picture.height() / 3;
  return picture.copy(0, part * h3, picture.width(), h3);
}

std::unique_ptr<QImage> Turned(const QImage& image, int angle) {
  if (angle == 0) return std::make_unique<QImage>(image);
  return std::unique_ptr<QImage>(RotateImage(image, angle));
}

}  // namespace

const KeyAreaNames& NamesOf(KeyPage page) {
  static const KeyAreaNames tablet = MakeNames(KeyPage::Tablet, QString());
  static const KeyAreaNames padA = MakeNames(KeyPage::PadA, QStringLiteral("ZPlateShortcutPage_PadA_"));
  static const KeyAreaNames padB = MakeNames(KeyPage::PadB, QStringLiteral("ZPlateShortcutPage_PadB_"));
  switch (page) {
    case KeyPage::PadA: return padA;
    case KeyPage::PadB: return padB;
    default: return tablet;
  }
}

QString KeyGroupNameOf(const ZControlUI* canvas) {
  return QStringLiteral("GroupName:ZPlateShortcutPage_%1").arg(reinterpret_cast<quintptr>(canvas));
}

QString GroupKeysNameOf(const ZControlUI* canvas) {
  return QStringLiteral("GroupName:GroupKeys%1").arg(reinterpret_cast<quintptr>(canvas));
}

ZOptionUI* CreateKeyItemOn(ZControlUI* canvas, QObject* filter, const KeyAreaNames& names, const QString& modelCode,
                           const LayoutKey& entry, int kind, int index, const QString& group, int angle,
                           const TabletLayout& layout, double scale) {
  const QString name = kind == kItemHardKey ? names.hardKey : kind == kItemDial ? names.dial : names.softKey;
  std::unique_ptr<QImage> picture = LoadDataPackImage(GetKeyStateImagePath(modelCode, kind, index));
  const int w = picture->width(), h = picture->height();
  ZOptionUI* item = CreateOption(name, QString(), OpaqueColor(GetColor("Text")), 2, w, h / 3, group);
  item->setParent(canvas);
  item->installEventFilter(filter);
  item->SetUserString(QStringLiteral("UserText"), entry.id);
  item->tag = entry.id;
  item->userValue = index;
  QRect r = KeyItemRect(entry.rect, w, h);
  if (angle != 0) r = TurnedItemRect(r, layout.width, layout.height, angle);
  r = ScaleRect(r, scale);
  item->setFixedSize(r.size());
  item->move(r.topLeft());
  if (!picture->isNull() && h >= 3) {
    item->SetNormalImage(Turned(Third(*picture, 0), angle));
    item->SetHotImage(Turned(Third(*picture, 1), angle));
    item->SetSelectedImage(Turned(Third(*picture, 2), angle));
  }
  item->show();
  return item;
}

double ShowLayoutPicture(ZControlUI* canvas, const TabletLayout& layout, int angle, int areaW, int areaH) {
  std::unique_ptr<QImage> image = LoadDataPackImage(GetDevImagePath(layout.name));
  const QRect turned = angle == 0 ? QRect(0, 0, layout.width, layout.height)
                                  : TurnRect(QRect(QPoint(0, 0), QPoint(layout.width, layout.height)),
                                             layout.width / 2, layout.height / 2, angle);
  const double scale = FitScale(turned.width(), turned.height(), areaW, areaH);
  const QSize shown = ScaleRect(QRect(0, 0, turned.width(), turned.height()), scale).size();
  canvas->setFixedSize(shown);
  if (!image->isNull()) {
    if (angle != 0) image.reset(RotateImage(*image, angle));
    if (scale != 1.0)
      image = std::make_unique<QImage>(image->scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  }
  canvas->SetNormalImage(std::move(image));
  return scale;
}

ZOptionUI* CreateEmptyKeyItemOn(ZControlUI* canvas, const KeyAreaNames& names) {
  ZOptionUI* empty = CreateOption(names.emptyKey, QString(), OpaqueColor(kWhite), 2, 10, 10, KeyGroupNameOf(canvas));
  empty->setParent(canvas);
  empty->hide();
  return empty;
}

uint32_t HardKeyFunc(const TabFuncCfg& cfg, int index) {
  sKeyFunc rec;
  return cfg.GetKeyFunc(kKindHKeys, index, rec) ? rec.EKFunc : 0;
}

void ApplyKeyItemStates(ZControlUI* canvas, const KeyAreaNames& names, const TabFuncCfg& cfg) {
  if (!canvas) return;
  for (ZOptionUI* item : canvas->findChildren<ZOptionUI*>(QString(), Qt::FindDirectChildrenOnly)) {
    const QString n = item->objectName();
    int kind = -1;
    if (n == names.hardKey) kind = kItemHardKey;
    else if (n == names.dial) kind = kItemDial;
    else if (!names.softKey.isEmpty() && n == names.softKey) kind = kItemSoftKey;
    if (kind < 0) continue;
    const uint32_t func = kind == kItemHardKey ? HardKeyFunc(cfg, static_cast<int>(item->userValue)) : 0;
    const ItemState s = KeyItemState(names.page, kind, func, cfg.TabFuncOpts);
    item->setEnabled(s.enabled);
    item->setVisible(s.shown);
  }
}

ZTabCtrl* CreateKeyFuncTipOn(QWidget* page, QWidget& owner, ZLabelUI*& label, ZCombUI*& comb) {
  auto* tip = new ZTabCtrl(page);
  tip->setFixedSize(kTipWidth, kTipHeight);
  tip->setAutoFillBackground(false);
  label = CreateLabel(QString(), QString(), kWhite, 2, kTipWidth, kTipHeight);
  label->SetNormalImageAttr(GetSkinImage(QStringLiteral("EKeyV.png")), QStringLiteral("corner='20,5,5,5'"));
  comb = new ZCombUI(owner);
  comb->setFixedSize(kTipWidth, kTipHeight);
  comb->borderColor = OpaqueColor(GetColor("ZPlateShortcutPage_ComboMkey_BD"));
  comb->borderWidth = {1, 1, 1, 1};
  comb->SetBkColor(OpaqueColor(GetColor("Color_Norvi")));
  comb->textColor = OpaqueColor(GetColor("Text"));
  comb->fontIndex = 2;
  comb->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  comb->textPadding = {10, 0, 0, 0};
  std::unique_ptr<QImage> down = LoadSkinImage(QStringLiteral("down.png"));
  if (!down) down = std::make_unique<QImage>();
  comb->AddIconItem(std::make_unique<sIconItem>(std::move(down), 272, 0, 299, 27, 0, 0, 0, 0), QStringLiteral("Icon"));
  tip->GetTabWidget()->addTab(label, QString());
  tip->GetTabWidget()->addTab(comb, QString());
  tip->hide();
  return tip;
}

bool ShowKeyFuncTipFor(QWidget* page, const KeyAreaNames& names, ZTabCtrl* tip, ZLabelUI* label, ZOptionUI* item) {
  if (!tip || !label || !item) return false;
  TabFuncCfg cfg;
  LoadTabFuncCfg(cfg);
  const DeviceInfo dev = CurrentDevice();
  const QString n = item->objectName();
  const QString key = item->tag;
  if (n == names.hardKey || (!names.softKey.isEmpty() && n == names.softKey)) {
    sKeyFunc rec;
    cfg.GetKeyFuncByName(key, rec);
    if (rec.EKFunc == kFuncGroupKey) {
      tip->hide();
      return false;
    }
    label->SetText(KeyFuncText(rec, dev.modelCode, false));
  } else if (n == names.dial) {
    sMuxKeyCfg dial;
    cfg.GetDialCfg(key, dial);
    label->SetText(dial.CurFuncText());
  }
  const QFont* font = GetFont(label->fontIndex);
  const int t = GetTextExtent(label->text, *font).width();
  const TipSize size = KeyTipSize(names.page, t);
  if (size.elide) label->SetText(QFontMetrics(*font).elidedText(label->text, Qt::ElideRight, kTipMaxTextWidth));
  label->setFixedWidth(size.width);
  tip->setFixedWidth(size.width);
  const QPoint p = item->mapTo(page, QPoint(0, 0));
  tip->move(KeyTipPos(names.page, p, item->size(), size.width, tip->minimumHeight(), page->width()));
  tip->show();
  tip->raise();
  tip->SetCurSel(0);
  tip->userValue = reinterpret_cast<qint64>(item);
  return true;
}

ZVBoxUI* CreateIconBar(const KeyAreaNames& names, ZLabelUI*& battery, ZLabelUI*& blueTooth, ZButton*& guide) {
  auto* bar = new ZVBoxUI();
  bar->setFixedWidth(kIconBarWidth);
  bar->SetBkColor(OpaqueColor(GetColor("ZDevDetailPage_LeftPanel_BK")));
  bar->radiusX = bar->radiusY = 10;
  bar->SetPadding(8, 0, 0, 0);
  bar->AddStretch();
  battery = CreateLabel(QString(), QString(), 0, 0, kIconSize, kIconSize);
  battery->SetNormalImage(LoadSkinImage(QStringLiteral("battery_100.png")));
  bar->Add(battery);
  bar->AddSpace(kIconGap)->setObjectName(names.batterySpace);
  blueTooth = CreateLabel(QString(), QString(), 0, 0, kIconSize, kIconSize);
  blueTooth->SetNormalImage(LoadSkinImage(QStringLiteral("Bluetooth.png")));
  bar->Add(blueTooth);
  bar->AddSpace(kIconGap)->setObjectName(names.blueToothSpace);
  guide = CreateButton(names.guide, QString(), 0, 0, kIconSize, kIconSize);
  guide->SetNormalImage(LoadSkinImage(QStringLiteral("guide.png")));
  bar->Add(guide);
  bar->AddStretch();
  bar->setFixedHeight(bar->GetContentHeight() + 24);
  return bar;
}

void UpdateIconBar(ZVBoxUI* bar, const KeyAreaNames& names, ZLabelUI* battery, ZLabelUI* blueTooth,
                   const DeviceInfo& dev) {
  if (!bar || !battery || !blueTooth) return;
  bar->setVisible(true);
  const bool hasBattery = (dev.caps & kCapBattery) != 0;
  battery->setVisible(hasBattery);
  blueTooth->setVisible(dev.bluetoothConnected);
  if (QWidget* s = FindChildWidget(bar, names.batterySpace, true)) s->setVisible(dev.bluetoothConnected);
  if (QWidget* s = FindChildWidget(bar, names.blueToothSpace, true)) s->setVisible(hasBattery);
  bar->setFixedHeight(bar->GetContentHeight() + 24);
}

void SetBatteryPicture(ZLabelUI* battery, int powerRate) {
  if (battery) battery->SetNormalImage(LoadSkinImage(BatteryImageName(powerRate)));
}

int PowerRateOf(const Json::Value& payload) { return fj::GetInt(payload, "PowerRate", 100); }

void DefaultDialCfg(const QString& modelCode, int index, sMuxKeyCfg& out) {
  out = sMuxKeyCfg();
  out.Number = 0;
  out.CurGroupIndex = 0;
  out.Reverse = false;
  out.Sensibility = 1;
  int type = 1, groups = 1;
  if (!GetDialLayout(modelCode, index, type, groups)) type = groups = 1;
  out.MKeyType = static_cast<uint32_t>(type);
  for (int g = 0; g < groups; ++g) out.groups[FuncGroupName(g)] = MuxKeyGroup();
}

void ApplyWheelRule(const TabFuncCfg& cfg) {
  sMuxKeyCfg dial;
  const bool has = cfg.GetDialCfgByIndex(0, dial);
  if (WheelOptionOff(has, dial.MKeyType)) EnableDeviceOption(kOptionWindowsWheel, false);
}

bool EnsureOptionsReadable(const QString& modelCode) {
  if (modelCode.isEmpty()) return false;
  TabFuncCfg cfg;
  if (LoadTabFuncCfg(cfg)) return true;
  if (!EnsureDeviceKeyCfg(modelCode)) return false;
  PostCmdMsg(QLatin1String(msg::DevConfigChanged), CmdMsgParam{0, 0, Json::Value(kExpressKeyPageMark)});
  return true;
}

bool IsPageMark(const Json::Value& payload) {
  return payload.isString() && payload.asString() == kExpressKeyPageMark;
}

QString ModelOfPayloadDevice(const Json::Value& payload, DeviceInfo* out) {
  std::string uuid;
  if (payload.isString()) uuid = payload.asString();
  else uuid = fj::GetString(payload, "UUID");
  DeviceInfo dev;
  if (uuid.empty() || !GetDeviceInfo(QString::fromStdString(uuid), dev)) return {};
  if (out) *out = dev;
  return dev.modelCode;
}

void OpenManual(IDesktop& desktop) { desktop.OpenUrl(QUrl(GetManualUrl())); }

}  // namespace penpanel
