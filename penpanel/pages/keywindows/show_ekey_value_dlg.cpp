#include "penpanel/pages/keywindows/show_ekey_value_dlg.h"

#include "foundation/json_helpers.h"
#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/data_pack.h"
#include "penpanel/driverlink/app_sections.h"
#include "penpanel/driverlink/key_groups.h"
#include "penpanel/pages/keywindows/key_window_math.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/container_ui.h"
#include "penpanel/widgets/geometry.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/paint_helpers.h"
#include "penpanel/widgets/popup_window.h"
#include "penpanel/widgets/skin_lookup.h"
#include "penpanel/widgets/single_windows.h"

#include <QPainter>
#include <QVBoxLayout>

#include <functional>

namespace penpanel {
namespace fj = foundation::json;
namespace {

constexpr int kCloseSize = 28;
constexpr int kCloseFont = 8;
constexpr int kDialTextLift = 12;
constexpr int kKeyTypeHKey = 0;
constexpr int kKeyTypeMKey = 2;
constexpr int kFuncTypeNoLabel = 1;
// How far the active area's corner marks reach beyond the area.
constexpr int kCornerMarkReach = 4;

LayoutRect RectOf(const Json::Value& v) {
  return {fj::GetInt(v, "left"), fj::GetInt(v, "top"), fj::GetInt(v, "right"), fj::GetInt(v, "bottom")};
}
QPoint PointOf(const Json::Value& v) { return {fj::GetInt(v, "x"), fj::GetInt(v, "y")}; }
LayoutRect Moved(const LayoutRect& r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// Where one key's label goes: its key view entry, else its own rectangle
// with both leader points on its centre; moved into the canvas.
LabelSpot PlaceOf(const Json::Value& keyView, int keyType, int index, const LayoutRect& keyRect, QPoint offset) {
  LabelSpot place{keyRect, {}, {}};
  place.mid0 = place.mid1 = GetRectCenter(keyRect.left, keyRect.top, keyRect.right, keyRect.bottom);
  Json::Value entry;
  if (FindEKeyViewEntry(keyView, keyType, index, entry)) {
    place.label = RectOf(fj::Member(entry, "rcV"));
    place.mid0 = PointOf(fj::Member(entry, "ptMid0"));
    place.mid1 = PointOf(fj::Member(entry, "ptMid1"));
  }
  place.label = Moved(place.label, offset.x(), offset.y());
  place.mid0 += offset;
  place.mid1 += offset;
  return place;
}

// What a label must not cover: every key and dial but its own, and the
// labels placed before it.
std::vector<LayoutRect> ObstaclesFor(const std::vector<LayoutRect>& keys, size_t own,
                                     const std::vector<KeyValueLabel>& placed) {
  std::vector<LayoutRect> out;
  for (size_t k = 0; k < keys.size(); ++k)
    if (k != own) out.push_back(keys[k]);
  for (const KeyValueLabel& label : placed) out.push_back(label.textRect);
  return out;
}

}  // namespace

ZShowEKeyValueDlg* ZShowEKeyValueDlg::Existing() { return TheSingleWindows().Find<ZShowEKeyValueDlg>(); }

ZShowEKeyValueDlg* ZShowEKeyValueDlg::GetInstance(QWidget* parent) {
  return TheSingleWindows().Get<ZShowEKeyValueDlg>([parent] {
    auto* dlg = new ZShowEKeyValueDlg(parent);
    dlg->setModal(true);
    return dlg;
  });
}

ZShowEKeyValueDlg::ZShowEKeyValueDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ZShowEKeyValueDlg"));
  SetUpPopup(this, PopupKind::kToolWindow);
  SetWidgetBkColor(this, QColor::fromRgba(kEKeyValueBk));
  InitUI();
  hide();
}

ZShowEKeyValueDlg::~ZShowEKeyValueDlg() = default;

void ZShowEKeyValueDlg::InitUI() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* root = new ZVBoxUI();
  layout->addWidget(root);
  auto* title = new ZHBoxUI();
  title->setFixedHeight(kEKeyValueTitleHeight);
  title->AddStretch();
  ZButton* close = CreateButton(QStringLiteral("ZShowEKeyValueDlg_ButtonUI_Close"), QString(), 0xFF000000, kCloseFont,
                                kCloseSize, kCloseSize);
  close->SetNormalImage(LoadSkinImage(QStringLiteral("close2_normal.png")));
  close->SetHotImage(LoadSkinImage(QStringLiteral("close2_hot.png")));
  connect(close, &ZButton::Clicked, this, &ZShowEKeyValueDlg::OnClicked);
  title->Add(close);
  root->Add(title);
  m_Canvas = new ZCanvasUI();
  m_Canvas->setObjectName(QStringLiteral("ZShowEKeyValueDlg_Canvas"));
  m_Canvas->SetBkColor(QColor::fromRgba(kEKeyValueBk));
  m_Canvas->fontIndex = kEKeyValueFont;
  m_Canvas->SetPaintCallback(&ZShowEKeyValueDlg::PaintKeyValues, this);
  root->Add(m_Canvas);
}

void ZShowEKeyValueDlg::ShowEKeyValue(int left, int top, int right, int bottom, const QString& modelCode,
                                      const QString& appPath) {
  if (isVisible() && m_ModelCode == modelCode) {
    hide();
    return;
  }
  m_Screen = QRect(QPoint(left, top), QPoint(right, bottom));
  m_ModelCode = modelCode;
  m_AppPath = appPath;
  setFixedSize(right - left + 1, bottom - top + 1);
  move(left, top);
  show();
  PostCmdMsg(QLatin1String(msg::ZShowEKeyValueDlg_ShowEKeyValue), CmdMsgParam());
}

void ZShowEKeyValueDlg::OnCmdMsg(QString name, const CmdMsgParam&) {
  if (name == QLatin1String(msg::DevDisConnected) || name == QLatin1String(msg::DisplaySettingsChanged) ||
      name == QLatin1String(msg::MsgType_Exit)) {
    hide();
  } else if (name == QLatin1String(msg::ZShowEKeyValueDlg_ShowEKeyValue)) {
    LoadKeyView();
  }
}

void ZShowEKeyValueDlg::OnClicked(ZButton* button) {
  if (button && button->objectName() == QLatin1String("ZShowEKeyValueDlg_ButtonUI_Close")) hide();
}

void ZShowEKeyValueDlg::LoadKeyView() {
  QString model = m_ModelCode;
  TabletLayout layout;
  if (!GetTabletLayoutRec(model, layout)) return;
  m_Layout = layout;
  m_Picture = LoadDataPackImage(layout.image);
  GetEKeyViewCfg(m_ModelCode, m_KeyView);
  m_Canvas->update();
}

void ZShowEKeyValueDlg::PaintKeyValues(ZCanvasUI*, QPainter* painter, const QRect&, void* user) {
  static_cast<ZShowEKeyValueDlg*>(user)->Paint(painter);
}

std::vector<KeyValueLabel> ZShowEKeyValueDlg::CurrentLabels() const {
  std::vector<KeyValueLabel> out;
  const QFont& font = *GetFont(kEKeyValueFont);
  TabFuncCfg cfg;
  LoadTabFuncCfgOf(m_ModelCode, FindAppPathOf(m_ModelCode, m_AppPath), cfg);
  QString model = m_ModelCode;
  TabletLayout layout;
  if (!GetTabletLayoutRec(model, layout)) return out;
  const QPoint offset((m_Canvas->width() - m_Layout.width) / 2, (m_Canvas->height() - m_Layout.height) / 2);
  const LayoutRect bounds{0, 0, m_Canvas->width(), m_Canvas->height()};
  // Express keys first, then dials, all in canvas pixels.
  std::vector<LayoutRect> keys;
  for (const LayoutKey& key : layout.hkeys) keys.push_back(Moved(key.rect, offset.x(), offset.y()));
  for (const LayoutKey& key : layout.mkeys) keys.push_back(Moved(key.rect, offset.x(), offset.y()));
  // The shipped places may put a label over a neighbouring key or label;
  // such a label moves to its key's other side, or outward.
  using TextRectOf = std::function<LayoutRect(const LabelSpot&)>;
  // The active area with its corner marks is no place for a label either.
  const LayoutRect& area = layout.workArea;
  const bool hasArea = area.right > area.left && area.bottom > area.top;
  const LayoutRect marks = Moved({area.left - kCornerMarkReach, area.top - kCornerMarkReach,
                                  area.right + kCornerMarkReach, area.bottom + kCornerMarkReach},
                                 offset.x(), offset.y());
  const auto settle = [&](const LabelSpot& place, size_t own, const TextRectOf& textRectOf) {
    std::vector<LayoutRect> obstacles = ObstaclesFor(keys, own, out);
    if (hasArea) obstacles.push_back(marks);
    return SettleLabelSpot(place, keys[own], textRectOf, obstacles, bounds);
  };
  for (int i = 0; i < static_cast<int>(layout.hkeys.size()); ++i) {
    const LayoutKey& key = layout.hkeys[i];
    if (key.funcType == kFuncTypeNoLabel) continue;
    sKeyFunc func;
    cfg.GetKeyFuncByName(QStringLiteral("HKey%1").arg(i), func);
    if (IsHiddenKeyFunc(func.EKFunc)) continue;
    const QString text = KeyFuncText(func, m_ModelCode, false);
    const int width = LabelWidthFor(GetTextSize(text, font).width());
    const auto textRectOf = [width](const LabelSpot& s) { return FitLabelRect(s.label, s.mid1, width); };
    const LabelSpot place = settle(PlaceOf(m_KeyView, kKeyTypeHKey, i, key.rect, offset), i, textRectOf);
    const LayoutRect textRect = textRectOf(place);
    out.push_back({text, textRect, place.mid0, place.mid1, GetAnchorPoint(place.mid1, textRect)});
  }
  for (int i = 0; i < static_cast<int>(layout.mkeys.size()); ++i) {
    sMuxKeyCfg dial;
    cfg.GetDialCfg(MKeyName(i), dial);
    const QString text = dial.CurFuncText();
    const int width = LabelWidthFor(GetTextSize(text, font).width());
    const auto textRectOf = [width](const LabelSpot& s) {
      return FitLabelRect(Moved(s.label, 0, -kDialTextLift), s.mid1, width);
    };
    const size_t own = layout.hkeys.size() + i;
    const LabelSpot place = settle(PlaceOf(m_KeyView, kKeyTypeMKey, i, layout.mkeys[i].rect, offset), own, textRectOf);
    out.push_back({text, textRectOf(place), place.mid0, place.mid1, GetAnchorPoint(place.mid1, place.label)});
  }
  return out;
}

void ZShowEKeyValueDlg::Paint(QPainter* p) {
  if (!m_Picture) return;
  p->setFont(*GetFont(kEKeyValueFont));
  const int x0 = (m_Canvas->width() - m_Layout.width) / 2;
  const int y0 = (m_Canvas->height() - m_Layout.height) / 2;
  m_PictureRect = QRect(x0, y0, m_Layout.width, m_Layout.height);
  if (!m_Picture->isNull()) p->drawImage(m_PictureRect, *m_Picture);
  for (const KeyValueLabel& label : CurrentLabels()) {
    DrawLine(p, label.mid0.x(), label.mid0.y(), label.mid1.x(), label.mid1.y(), kEKeyValueLine, 1, Qt::SolidLine, true);
    DrawLine(p, label.mid1.x(), label.mid1.y(), label.anchor.x(), label.anchor.y(), kEKeyValueLine, 1, Qt::SolidLine, true);
    const LayoutRect& r = label.textRect;
    DrawTextInRect(label.text, p, r.left, r.top, r.right, r.bottom, QColor(Qt::white), false);
  }
}

}  // namespace penpanel
