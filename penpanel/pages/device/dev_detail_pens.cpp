// The left column of the device detail page: the three switches and the
// pens known for the current model.
#include "penpanel/pages/device/dev_detail_page.h"

#include "penpanel/base/color_table.h"
#include "penpanel/base/language.h"
#include "penpanel/model/current_device.h"
#include "penpanel/model/device_desc.h"
#include "penpanel/model/device_info.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/pages/device/device_rules.h"
#include "penpanel/pages/device/page_images.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/skin_lookup.h"

namespace penpanel {

namespace {

constexpr const char* kPagesGroup = "Group:MainWindow_Pages";
constexpr const char* kPenSeparator = "ZDevDetailPage_ZControlUI_HLine_Pen";
constexpr const char* kImageDest = "dest='16,18,40,42'";
constexpr const char* kEdgeDest = "dest='1,0,-1,0'";

ZOptionUI* SwitchOption(const QString& name, const QString& tip, const QString& image) {
  ZOptionUI* option = CreateOption(name, QString(), QColor(Qt::transparent), 2, 56, 64, QLatin1String(kPagesGroup));
  option->setToolTip(Translate(tip));
  const QImage normal = CachedSkinImage(image + QStringLiteral("_normal.png"));
  option->SetNormalImageAttr(normal, QLatin1String(kImageDest));
  option->SetHotImageAttr(normal, QLatin1String(kImageDest));
  option->SetSelectedImageAttr(CachedSkinImage(image + QStringLiteral("_selected.png")), QLatin1String(kImageDest));
  return option;
}

void SetEntryHotColours(ZOptionUI* option, bool on) {
  const QColor hot = on ? QColor::fromRgba(GetColor("ZDevDetailPage_PenOpt_HotBK")) : QColor();
  option->hotBkColor = hot;
  option->selectedHotBkColor = hot;
}

}  // namespace

QString ZDevDetailPage::GetPenName(int penId) { return PenNameFromModel(GetPenLayoutName(penId)); }

void ZDevDetailPage::BuildLeftPanel() {
  m_LeftPanel = new ZVBoxUI();
  m_LeftPanel->setObjectName(QStringLiteral("ZDevDetailPage_ZVBoxUI_LeftPanel"));
  m_LeftPanel->setFixedWidth(88);
  m_LeftPanel->SetPadding(32, 0, 0, 0);
  m_LeftPanel->AddSpace(130);
  m_SwitchPanel = new ZVBoxUI();
  m_SwitchPanel->setFixedWidth(56);
  m_SwitchPanel->SetBkColor(QColor::fromRgba(GetColor("ZDevDetailPage_LeftPanel_BK")));
  m_SwitchPanel->radiusX = m_SwitchPanel->radiusY = 10;

  ZOptionUI* dev = SwitchOption(QStringLiteral("Btn_Dev"), QStringLiteral("设备"), QStringLiteral("tablet"));
  dev->SetBkImageAttr(CachedSkinImage(QStringLiteral("bk_top.png")), QLatin1String(kEdgeDest));
  dev->SetHotBkImageAttr(CachedSkinImage(QStringLiteral("bk_top_hot.png")), QLatin1String(kEdgeDest));
  ZOptionUI* area = SwitchOption(QStringLiteral("Btn_Area"), QStringLiteral("工作区域"), QStringLiteral("area"));
  SetEntryHotColours(area, true);
  ZOptionUI* vk = SwitchOption(QStringLiteral("Btn_VKeyBoard"), QStringLiteral("虚拟键盘"), QStringLiteral("vkeyboard"));
  SetEntryHotColours(vk, true);
  for (ZOptionUI* option : {dev, area, vk}) {
    connect(option, &ZOptionUI::SelectChanged, this, &ZDevDetailPage::OnSelectChanged);
    m_SwitchPanel->Add(option);
  }
  ZControlUI* line = m_SwitchPanel->AddLine(GetColor("ZDevDetailPage_LeftPanel_HLine"), 0, 2, 1);
  line->setObjectName(QLatin1String(kPenSeparator));

  m_PenList = new ZVBoxUI();
  m_PenList->setObjectName(QStringLiteral("ZDevDetailPage_ZVBoxUI_PenList"));
  m_PenList->SetVScrollEnable(true, true);
  for (int id = 0; id < kPenEntryCount; ++id) {
    ZOptionUI* item = BuildPenItem(id, QLatin1String(kPagesGroup));
    m_PenList->Add(item);
    item->hide();  // shown by the pen refresh
  }
  m_SwitchPanel->Add(m_PenList);
  m_PenList->setFixedHeight(m_PenList->GetContentHeight());
  m_SwitchPanel->setFixedHeight(m_SwitchPanel->GetContentHeight());
  m_LeftPanel->Add(m_SwitchPanel);
  m_LeftPanel->AddStretch();
}

ZOptionUI* ZDevDetailPage::BuildPenItem(int penId, const QString& group) {
  ZOptionUI* item = CreateOption(QStringLiteral("%1_%2").arg(QStringLiteral("ZOptionUI_PenItem")).arg(penId), QString(),
                                 QColor(Qt::transparent), 2, 56, 64, group);
  item->userValue = penId;
  const QImage normal = CachedSkinImage(QStringLiteral("pen_normal.png"));
  item->SetNormalImageAttr(normal, QLatin1String(kImageDest));
  item->SetHotImageAttr(normal, QLatin1String(kImageDest));
  item->SetSelectedImageAttr(CachedSkinImage(QStringLiteral("pen_selected.png")), QLatin1String(kImageDest));
  SetEntryHotColours(item, true);
  connect(item, &ZOptionUI::SelectChanged, this, &ZDevDetailPage::OnSelectChanged);
  item->installEventFilter(this);
  const QString name = GetPenName(penId);
  item->setToolTip(name.isEmpty() ? Translate(QStringLiteral("数位笔")) : name);
  ZButton* cross = CreateButton(QStringLiteral("ZButtonUI_RemovePen"), QString(), 0, 2, 12, 12);
  cross->setParent(item);
  cross->move(5, 5);
  cross->SetNormalImage(CachedSkinImagePtr(QStringLiteral("dele2_normal.png")));
  cross->SetHotImage(CachedSkinImagePtr(QStringLiteral("dele2_hot.png")));
  cross->userValue = penId;
  connect(cross, &ZButton::Clicked, this, &ZDevDetailPage::OnBtnClicked);
  cross->hide();
  return item;
}

ZOptionUI* ZDevDetailPage::PenItem(int penId) const {
  if (!IsValidPenId(penId)) return nullptr;
  return qobject_cast<ZOptionUI*>(m_PenList->GetItem(penId));
}

void ZDevDetailPage::RefreshPenList(int selectId) {
  DeviceInfo info;
  GetCurrentDeviceInfo(info);
  std::vector<int> known;
  GetKnownPenIds(info.modelCode, known);
  const int fallback = known.empty() ? GetLayoutPenId(info.penType) : 0;
  const std::vector<int> ids = PensToShow(known, fallback);
  for (int id = 0; id < kPenEntryCount; ++id) PenItem(id)->hide();
  int entryHeight = 0;
  for (size_t i = 0; i < ids.size(); ++i) {
    ZOptionUI* item = PenItem(ids[i]);
    item->show();
    if (ids[i] == selectId) item->SetSelected(true, true);
    if (auto* cross = item->findChild<ZButton*>(QStringLiteral("ZButtonUI_RemovePen"))) cross->hide();
    if (entryHeight == 0) entryHeight = item->GetMinHeight();
    const bool last = i + 1 == ids.size();
    if (last) {
      item->SetBkImageAttr(CachedSkinImage(QStringLiteral("bk_bottom.png")), QLatin1String(kEdgeDest));
      item->SetHotBkImageAttr(CachedSkinImage(QStringLiteral("bk_bottom_hot.png")), QLatin1String(kEdgeDest));
    } else {
      item->SetBkImage(nullptr);
      item->SetHotBkImage(nullptr);
    }
    SetEntryHotColours(item, !last);
  }
  m_PenList->setFixedHeight(PenListHeight(static_cast<int>(ids.size()), entryHeight, m_PenList->GetContentHeight()));
  if (auto* line = m_SwitchPanel->findChild<ZControlUI*>(QLatin1String(kPenSeparator)))
    line->setVisible(PenSeparatorShown(static_cast<int>(ids.size())));
  m_PenList->UpdateLayout();
  m_SwitchPanel->setFixedHeight(m_SwitchPanel->GetContentHeight());
  m_SwitchPanel->UpdateLayout();
}

void ZDevDetailPage::RemovePen(int penId) {
  const QString model = GetCurrentModelCode();
  RemoveKnownPen(model, penId);
  std::vector<int> known;
  GetKnownPenIds(model, known);
  const std::vector<int> remaining = PensToShow(known, -1);
  if (!known.empty()) RefreshPenList(remaining.front());
}

void ZDevDetailPage::OnPenChanged(const Json::Value& payload) {
  if (!payload.isObject() || !payload["UUID"].isString() || !payload["PenID"].isIntegral()) return;
  const QString model = GetCurrentModelCode();
  if (model.isEmpty() || ModelOfDevice(QString::fromStdString(payload["UUID"].asString())) != model) return;
  const int id = payload["PenID"].asInt();
  if (!IsValidPenId(id)) return;
  if (IsNewPen(model, id)) {
    AddKnownPen(model, id);
    RefreshPenList(id);
  } else if (id != GetCurrentPenId()) {
    SetCurrentPenId(id, false);
    if (ZOptionUI* item = PenItem(id)) {
      item->SetSelected(false, false);
      item->SetSelected(true, true);
    }
  }
}

}  // namespace penpanel
