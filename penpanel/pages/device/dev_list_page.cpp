/*
 * Keeps a row of device cells in step with the device list. The constructor builds the fixed frame
 * with an empty row; the cells come when an UpDateDevList message reaches OnCmdMsg and runs
 * UpdateDevCells. That reads the list, lets SyncDevCells change only the cells that differ, and
 * resets count text and paging. m_Cells mirrors the row, two row items to one entry, so cells and
 * gaps must be added and removed through SyncDevCells. A click on a cell only posts a SwitchDev
 * message with the device's UUID.
 */
#include "penpanel/pages/device/dev_list_page.h"

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/color_table.h"
#include "penpanel/base/data_pack.h"
#include "penpanel/base/language.h"
#include "penpanel/model/settings.h"
#include "penpanel/base/text_window.h"
#include "penpanel/model/device_desc.h"
#include "penpanel/model/device_info.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/pages/device/device_rules.h"
#include "penpanel/pages/device/device_top_bar.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/img_view.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/skin_lookup.h"

#include <QDebug>
#include <QVBoxLayout>

namespace penpanel {

namespace {
// These object names are how the code finds its widgets again: CellCount looks for the cell
// button, UpdateDevCells for the toggle and the count label, and the slots check their sender by
// name.
constexpr const char* kCellButton = "ZDevListPage_ZButtonUI_DevCell";
constexpr const char* kScrollToggle = "ZDevListPage_ZOptionUI_DevScroll";
constexpr const char* kCountLabel = "ZDevListPage_ZLableUI_DevCnt";
constexpr const char* kRowName = "HBoxDevList";
constexpr int kCellPictureHeight = 136;
}  // namespace

ZDevListPage::ZDevListPage(QWidget& owner, QWidget* parent) : QWidget(parent), m_Owner(owner) {
  ICmdMsgHandler::Register(this, &CallHandlerOnCmdMsg);
  m_DevRow = nullptr;
  InitUI();
}

// The registration holds a pointer to this page, so it must not outlive it.
ZDevListPage::~ZDevListPage() { ICmdMsgHandler::Unregister(this); }

void ZDevListPage::OnCmdMsg(QString name, const CmdMsgParam&) {
  if (name == QLatin1String(msg::UpDateDevList)) UpdateDevCells();
}

// Counts the row items that contain a cell button, which leaves out the gaps: three devices make
// six items and a count of three.
int ZDevListPage::CellCount() const {
  int cells = 0;
  for (int i = 0; i < m_DevRow->GetCount(); ++i) {
    if (m_DevRow->GetItem(i)->findChild<ZButton*>(QLatin1String(kCellButton))) ++cells;
  }
  return cells;
}

void ZDevListPage::InitUI() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* box = new ZVBoxUI();
  layout->addWidget(box);
  box->Add(CreateTitleBar());
  box->Add(CreateDevListArea());
}

ZHBoxUI* ZDevListPage::CreateTitleBar() { return CreateDeviceTopBar(m_Owner, true); }

ZVBoxUI* ZDevListPage::CreateDevListArea() {
  auto* body = new ZVBoxUI();
  body->SetPadding(38, 0, 38, 0);
  body->AddSpace(30);

  auto* titleRow = new ZHBoxUI();
  titleRow->setFixedHeight(30);
  const QString title = QStringLiteral("我的设备");
  ZLabelUI* titleLabel = CreateLabel(QStringLiteral("ZDevListPage_ZLableUI_MyDev"), title, Colors().Text, 25, 0, 30);
  titleLabel->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Measured on the translated title, so the count label follows it closely in any language.
  titleLabel->setFixedWidth(GetTextExtent(Translate(title), *GetFont(25)).width() + 7);
  titleRow->Add(titleLabel);
  // Stays empty until UpdateDevCells writes the count.
  ZLabelUI* count = CreateLabel(QLatin1String(kCountLabel), QString(), Colors().TipText, 2, 200, 30);
  count->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  titleRow->Add(count);
  body->Add(titleRow);
  body->AddSpace(10);

  m_DevRow = new ZHBoxUI();
  m_DevRow->setObjectName(QLatin1String(kRowName));
  m_DevRow->setFixedHeight(kDevCellHeight);
  m_DevRow->SetHScrollEnable(false, false);
  body->Add(m_DevRow);
  body->AddSpace(20);

  auto* pagingRow = new ZHBoxUI();
  pagingRow->setFixedHeight(16);
  pagingRow->AddStretch();
  ZOptionUI* toggle = CreateOption(QLatin1String(kScrollToggle), QString(), QColor(Qt::black), 0, 80, 16, QString());
  toggle->SetNormalImage(LoadSkinImage(QStringLiteral("dev_group0.png")));
  toggle->SetSelectedImage(LoadSkinImage(QStringLiteral("dev_group1.png")));
  connect(toggle, &ZOptionUI::SelectChanged, this, &ZDevListPage::OnSelectChanged);
  pagingRow->Add(toggle);
  pagingRow->AddStretch();
  body->Add(pagingRow);

  body->AddStretch();
  body->AddSpace(10);
  body->AddSpace(83);
  return body;
}

// Builds one cell as a column under a button that covers it all. The column fills the cell
// exactly: 22 + 136 for the picture + 21 for the name + 32 = 211, which is kDevCellHeight. The
// floating button takes no part in that sum, so a change to one height needs a matching change to
// another.
ZVBoxUI* ZDevListPage::BuildCell_Dev(const DeviceInfo& info) {
  auto* cell = new ZVBoxUI();
  cell->setFixedSize(kDevCellWidth, kDevCellHeight);
  cell->SetBkColor(QColor::fromRgba(GetColor("ZDevListPage_DevCellBK")));
  cell->radiusX = cell->radiusY = 10;
  cell->borderColor = Qt::transparent;

  ZButton* button = CreateButton(QLatin1String(kCellButton), QString(), 0, 0, kDevCellWidth, kDevCellHeight);
  button->radiusX = button->radiusY = 10;
  button->SetFloat(true, false, false);
  button->SetFloatPos(0, 0);
  // The button lies over picture and name, so its hover colour has to be mostly transparent: a
  // dark veil on the light skin, a light one otherwise.
  button->hotBkColor = GetSkin() == kSkinLight ? QColor(0, 0, 0, 20) : QColor(255, 255, 255, 50);
  button->SetUserString(QStringLiteral("UUID"), info.uuid);
  connect(button, &ZButton::Clicked, this, &ZDevListPage::OnBtnClicked);
  cell->Add(button);
  cell->AddSpace(22);

  qDebug() << "ZDevListPage::BuildCell_Dev  " << info.modelCode;
  auto* picture = new ZImgView();
  picture->setObjectName(QStringLiteral("ZDevListPage_ZImgView_DevImg"));
  auto known = m_Pictures.find(info.modelCode);
  if (known == m_Pictures.end()) known = m_Pictures.insert(info.modelCode, *LoadDataPackImage(GetDevImagePath(info.modelCode)));
  picture->SetImageCopy(*known);
  picture->mode = ZImgView::kFit;
  picture->fillColor = Qt::transparent;
  picture->setFixedHeight(kCellPictureHeight);
  picture->setAttribute(Qt::WA_TransparentForMouseEvents);
  cell->Add(picture);

  // A device without a display name shows its model code, so the cell is not left nameless for
  // want of one.
  const QString name = info.DisplayName().isEmpty() ? info.modelCode : info.DisplayName();
  ZLabelUI* label = CreateLabel(QStringLiteral("ZDevListPage_ZLableUI_DevName"), name, Colors().Text, 4, 0, 21);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  cell->Add(label);
  cell->AddSpace(32);
  // The button floats above the picture and the name.
  button->raise();
  return cell;
}

// Brings the row, the paging toggle and the count in line with the device list. A device whose
// information cannot be read gets no cell; the count text and the paging limit go by n, the length
// of the list.
void ZDevListPage::UpdateDevCells() {
  QStringList uuids;
  GetDeviceList(uuids);
  const int n = uuids.size();
  std::vector<DeviceInfo> shown;
  for (const QString& uuid : uuids) {
    DeviceInfo info;
    if (GetDeviceInfo(uuid, info)) shown.push_back(info);
  }
  SyncDevCells(shown);
  m_DevRow->UpdateLayout();

  if (auto* toggle = findChild<ZOptionUI*>(QLatin1String(kScrollToggle))) {
    // Each update takes the row back to its start. The toggle is unselected with it, which keeps
    // the rule of OnSelectChanged that selected means scrolled.
    toggle->SetSelected(false, false);
    m_DevRow->SetHScrollPos(0);
    toggle->setVisible(n > kDevCellsBeforePaging);
  }
  if (auto* count = findChild<ZLabelUI*>(QLatin1String(kCountLabel))) {
    count->setVisible(n > kDevCellsBeforePaging);
    count->SetText(DevCountText(Translate(QStringLiteral("共%s台")), n));
  }
}

namespace {
// The look decides whether a cell can stay. The null character keeps the two parts apart: without
// it, model "A" with name "BC" would equal model "AB" with name "C".
QString CellLook(const DeviceInfo& info) { return info.modelCode + QChar(0) + info.DisplayName(); }
}  // namespace

// The device list comes in one order (by UUID), so a kept cell is always the
// next one in the row: only new cells are put in between.
void ZDevListPage::SyncDevCells(const std::vector<DeviceInfo>& shown) {
  QHash<QString, QString> looks;
  for (const DeviceInfo& info : shown) looks.insert(info.uuid, CellLook(info));
  std::vector<DevCell> kept;
  for (const DevCell& c : m_Cells) {
    // For a device that is gone, value() returns an empty string. A stored look holds at least the
    // separator, so it cannot match and the cell is removed, as it is for a device whose name or
    // model changed.
    if (looks.value(c.uuid) == c.look) {
      kept.push_back(c);
    } else {
      // Cell and gap go together, because the positions worked out below rely on two row items per
      // device.
      m_DevRow->Remove(c.cell);
      m_DevRow->Remove(c.gap);
    }
  }
  // Carries over the pictures of models still shown and lets the others go. This comes before the
  // new cells are built, so that BuildCell_Dev can use what was kept.
  QHash<QString, QImage> pictures;
  for (const DeviceInfo& info : shown)
    if (m_Pictures.contains(info.modelCode)) pictures.insert(info.modelCode, m_Pictures.value(info.modelCode));
  m_Pictures.swap(pictures);

  m_Cells.clear();
  // Walks the wanted devices and the kept cells side by side. With A and C in the row and A, B, C
  // wanted, A is kept, B is inserted at 1 * 2 = 2 with its gap at 3, and C, pushed on to 4, is
  // then met as the next kept cell.
  auto next = kept.begin();
  for (const DeviceInfo& info : shown) {
    if (next != kept.end() && next->uuid == info.uuid) {
      m_Cells.push_back(*next++);
      continue;
    }
    const int at = static_cast<int>(m_Cells.size()) * 2;
    ZVBoxUI* cell = BuildCell_Dev(info);
    m_DevRow->Insert(at, cell);
    ZControlUI* gap = m_DevRow->InsertSpace(at + 1, kDevCellGap);
    m_Cells.push_back({info.uuid, CellLook(info), cell, gap});
  }
}

void ZDevListPage::OnBtnClicked(ZButton* button) {
  if (!button || button->objectName() != QLatin1String(kCellButton)) return;
  CmdMsgParam param;
  param.jsParam = Json::Value(Json::objectValue);
  param.jsParam["UUID"] = button->GetUserString(QStringLiteral("UUID")).toStdString();
  PostCmdMsg(QLatin1String(msg::SwitchDev), param);
}

void ZDevListPage::OnSelectChanged(ZOptionUI* option) {
  if (!option || option->objectName() != QLatin1String(kScrollToggle)) return;
  // Each click pages forward until the end of the row, then back to the start;
  // the toggle shows selected while the row is not at its start.
  m_DevRow->UpdateLayout();
  // The range is how far the row can scroll, and zero when all cells fit. The layout is updated
  // first so that the content width is current.
  const int range = std::max(0, m_DevRow->GetContentWidth() - m_DevRow->GetClient()->width());
  // A page of 626 is two cells with their gaps, 2 * (278 + 35). With a range of 700, clicks lead
  // from 0 to 626, then to 700, then back to 0.
  const int pos = NextDevRowScroll(m_DevRow->GetHScrollPos(), range);
  m_DevRow->SetHScrollPos(pos);
  option->SetSelected(pos != 0, false);
}

}  // namespace penpanel
