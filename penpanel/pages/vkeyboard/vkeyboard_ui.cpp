/*
 * Draws one stored keyboard as clickable keys and carries edits between the key editor and the
 * store. The layout type, read once in the constructor, picks a ring, a grid or a list, while key
 * contents are looked up in the store whenever they are needed. A click only posts
 * ShowKeySettingPage; OnCmdMsg receives it and opens the shared editor, whose later messages
 * store, confirm or undo the change. StoreKey is the one place that writes a key, and m_UndoIndex
 * with m_UndoKey remember what Cancel has to bring back.
 */
#include "penpanel/pages/vkeyboard/vkeyboard_ui.h"

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/color_table.h"
#include "penpanel/model/current_device.h"
#include "penpanel/model/device_info.h"
#include "penpanel/driverlink/vk_list_store.h"
#include "penpanel/pages/editors/key_setting_page.h"
#include "penpanel/pages/vkeyboard/ring_ui.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/paint_helpers.h"

#include <QVBoxLayout>

namespace penpanel {
namespace {

constexpr int kKeyW = 72;
constexpr int kKeyH = 36;
constexpr int kKeyRadius = 7;
constexpr int kKeyPadding = 7;
constexpr int kBoxRadius = 10;
constexpr int kRectWidth = 364;
constexpr int kRectGap = 10;
constexpr int kRectExtra = 40;
constexpr int kVListW = 196, kVListH = 288;
constexpr int kHListW = 364, kHListH = 120;
constexpr int kListEdge = 14;
constexpr int kListSide = 20;
constexpr int kRingSide = 360;
constexpr int kRingThickness = 112;
constexpr int kRingFont = 2;
constexpr int kRingRotation = 45;

QString CurrentModelCode() {
  DeviceInfo info;
  GetCurrentDeviceInfo(info);
  return info.modelCode;
}

}  // namespace

QString MakeKeyItemName(const QString& prefix, int index) {
  return QStringLiteral("%1_%2").arg(prefix).arg(index);
}

// Guid and model code are fixed here, so later edits still go to the same keyboard after the
// current device has changed. Messages are accepted only once the layout is built.
ZVKeyBoardUI::ZVKeyBoardUI(const QString& guid) : m_Guid(guid), m_ModelCode(CurrentModelCode()) {
  setObjectName(QStringLiteral("ZVKeyBoardUI"));
  setFocusPolicy(Qt::ClickFocus);
  if (const sVKeyBoard* board = FindVKeyBoard(m_ModelCode, m_Guid)) m_LayoutType = board->LayoutType;
  BuildLayout();
  ICmdMsgHandler::Register(this, CallHandlerOnCmdMsg);
}

ZVKeyBoardUI::~ZVKeyBoardUI() { ICmdMsgHandler::Unregister(this); }

void ZVKeyBoardUI::BuildLayout() {
  switch (m_LayoutType) {
    case kVKeyLayoutRing: BuildRing(); break;
    case kVKeyLayoutRect: BuildRect(); break;
    case kVKeyLayoutVList: BuildList("ZVKeyBoardUI_V_BK", kVListW, kVListH, 2); break;
    case kVKeyLayoutHList: BuildList("ZVKeyBoardUI_H_BK", kHListW, kHListH, 4); break;
    default: break;
  }
}

// The board is looked up on each call and no pointer to it is kept, so a keyboard deleted
// meanwhile yields the text of a default key, just as KeyCount then yields 0.
QString ZVKeyBoardUI::KeyText(int index) const {
  sKeyFunc key;
  if (const sVKeyBoard* board = FindVKeyBoard(m_ModelCode, m_Guid)) board->GetKey(index, key);
  return KeyFuncText(key, m_ModelCode, false);
}

int ZVKeyBoardUI::KeyCount() const {
  const sVKeyBoard* board = FindVKeyBoard(m_ModelCode, m_Guid);
  return board ? board->KeyCount() : 0;
}

// The index is stored twice: in the object name, by which FindKeyItem finds the item, and in
// userValue, which the click posts. The address in the group name keeps the selection separate for
// each keyboard widget.
ZOptionUI* ZVKeyBoardUI::CreateKeyItem(int index) {
  const QString text = KeyText(index);
  ZOptionUI* item = CreateOption(MakeKeyItemName(QLatin1String(kVKeyItemPrefix), index), text, SkinColor("Text"), 0,
                                 kKeyW, kKeyH,
                                 QStringLiteral("ZVKeyBoardUI_EKeyGroup:%1").arg(reinterpret_cast<quintptr>(this)));
  item->setToolTip(text);
  item->radiusX = item->radiusY = kKeyRadius;
  item->borderWidth = {1, 1, 1, 1};
  item->borderColor = SkinColor("Btn_BD");
  item->textPadding = {kKeyPadding, kKeyPadding, kKeyPadding, kKeyPadding};
  item->SetBkColor(SkinColor("ZVKeyBoardUI_EKey_BK"));
  item->hotBkColor = SkinColor("ZVKeyBoardUI_EKey_HotBK");
  item->selectedBkColor = SkinColor("Color_Norvi");
  item->selectedHotBkColor = SkinColor("Color_Norvi");
  item->elide = true;
  item->userValue = index;
  connect(item, &ZButton::Clicked, this, &ZVKeyBoardUI::OnEKeyUIClicked);
  return item;
}

// Installs the widget's own layout, and a QWidget takes only one, so a builder may call this once
// per instance.
ZVBoxUI* ZVKeyBoardUI::StartListBox(const char* bkColor) {
  auto* box = new ZVBoxUI();
  box->setObjectName(QStringLiteral("ZVKeyBoardUI_Box"));
  box->radiusX = box->radiusY = kBoxRadius;
  box->SetBkColor(SkinColor(bkColor));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(box);
  return box;
}

void ZVKeyBoardUI::BuildRect() {
  ZVBoxUI* box = StartListBox("ZVKeyBoardUI_Rect_BK");
  setFixedWidth(kRectWidth);
  // Rows hold four keys, numbered across and then down: 12 keys give 3 rows, and the third holds
  // keys 8 to 11.
  const int rows = KeyCount() / 4;
  box->AddStretch();
  for (int r = 0; r < rows; ++r) {
    auto* row = new ZHBoxUI();
    row->setFixedHeight(kKeyH);
    row->AddStretch();
    for (int c = 0; c < 4; ++c) {
      if (c > 0) row->AddSpace(kRectGap);
      row->Add(CreateKeyItem(r * 4 + c));
    }
    row->AddStretch();
    if (r > 0) box->AddSpace(kRectGap);
    box->Add(row);
  }
  box->AddStretch();
  // The height is read before the padding is set. The 20 px of vertical padding therefore come out
  // of the 40 extra ones instead of adding to them.
  setFixedHeight(box->GetContentHeight() + kRectExtra);
  box->SetPadding(10, 10, 10, 10);
}

// The vertical and horizontal lists: rows of `columns` keys spread between
// the side margins, the rows spread over the fixed height.
void ZVKeyBoardUI::BuildList(const char* bkColor, int width, int height, int columns) {
  ZVBoxUI* box = StartListBox(bkColor);
  setFixedSize(width, height);
  const int rows = KeyCount() / columns;
  box->AddSpace(kListEdge);
  for (int r = 0; r < rows; ++r) {
    auto* row = new ZHBoxUI();
    row->setFixedHeight(kKeyH);
    row->AddSpace(kListSide);
    for (int c = 0; c < columns; ++c) {
      // The stretches take up the width left over. The vertical list has 196 - 2 * 20 - 2 * 72 =
      // 12 px between its two keys; the horizontal one has 364 - 40 - 288 = 36 px, again 12 for
      // each of its three gaps.
      if (c > 0) row->AddStretch();
      row->Add(CreateKeyItem(columns * r + c));
    }
    row->AddSpace(kListSide);
    if (r > 0) box->AddStretch();
    box->Add(row);
  }
  box->AddSpace(kListEdge);
}

void ZVKeyBoardUI::BuildRing() {
  setFixedSize(kRingSide, kRingSide);
  m_Ring = new ZRingUI(kRingThickness, this);
  m_Ring->setObjectName(QStringLiteral("ZVKeyBoardUI_Ring"));
  m_Ring->setGeometry(0, 0, kRingSide, kRingSide);
  m_Ring->painter.ringColor = SkinColor("ZVKeyBoardUI_Ring_BK");
  m_Ring->painter.cornerLabels = true;
  connect(m_Ring, &ZRingUI::RingArcClicked, this, &ZVKeyBoardUI::OnRingArcClicked);
  const int n = KeyCount();
  // Guards the division below: a missing board or one without keys leaves an empty ring.
  if (n > 0) {
    // Whole degrees per key: 4 keys get 90 each and start at 0, 90, 180 and 270, before the ring
    // as a whole is turned by kRingRotation.
    const int span = 360 / n;
    for (int i = 0; i < n; ++i) {
      const QString name = MakeKeyItemName(QLatin1String(kVKeyItemPrefix), i);
      m_Ring->painter.AddArc(ZRingArc(i * span, span, SkinColor("Color_Norvi"), name));
      // Arcs are added in key order to an empty painter, so position i is the arc just added; its
      // remaining fields are set on the painter's own arc.
      ZRingArc* arc = m_Ring->painter.GetArc(i);
      arc->bkColor = SkinColor("ZVKeyBoardUI_RingArc_BK");
      arc->hotBkColor = SkinColor("ZVKeyBoardUI_RingArc_HotBK");
      arc->userValue = i;
      arc->text = KeyText(i);
      arc->fontIndex = kRingFont;
      arc->textColor = SkinColor("Text");
    }
    m_Ring->painter.Rotate(kRingRotation);
  }
}

// Gives null for a ring, whose keys are arcs and not widgets.
ZOptionUI* ZVKeyBoardUI::FindKeyItem(int index) const {
  return findChild<ZOptionUI*>(MakeKeyItemName(QLatin1String(kVKeyItemPrefix), index));
}

// Sends the key index and nothing about the keyboard. The editor is opened in OnCmdMsg, by the
// widget that is visible when the message arrives.
void ZVKeyBoardUI::OnEKeyUIClicked(ZButton* button) {
  if (!button || !button->objectName().startsWith(QLatin1String(kVKeyItemPrefix))) return;
  CmdMsgParam p;
  p.nArg1 = button->userValue;
  p.jsParam = 0;
  PostCmdMsg(QLatin1String(msg::ShowKeySettingPage), p);
}

void ZVKeyBoardUI::OnRingArcClicked(ZRingUI* ring, ZRingArc* arc) {
  if (!ring || !arc) return;
  ring->SetSelectedArc(arc);
  CmdMsgParam p;
  p.nArg1 = arc->userValue;
  p.jsParam = 0;
  PostCmdMsg(QLatin1String(msg::ShowKeySettingPage), p);
}

void ZVKeyBoardUI::OpenEditor(int index) {
  const sVKeyBoard* board = FindVKeyBoard(m_ModelCode, m_Guid);
  if (!board) return;
  // Drops the undo state of an earlier edit, so that Cancel in this one cannot restore a different
  // key.
  m_UndoIndex = -1;
  sKeyFunc key;
  board->GetKey(index, key);
  ZKeySettingPage* editor = ZKeySettingPage::GetInstance();
  // The tag marks the editor's content as a keyboard key; StoreEditedKey checks it before taking
  // anything back.
  editor->SetKeyFunc(QString(), index, key, QLatin1String(kVKeyEditorTag));
  editor->ShowPanel(key, kVKeyEditorSource, kVKeyEditorPosition);
}

// Serves OK (clearSelection true) and live updates (false). The editor is a shared instance, so
// content with another tag belongs to someone else and is left alone.
void ZVKeyBoardUI::StoreEditedKey(bool clearSelection) {
  QString keyName, tag;
  int index = 0;
  sKeyFunc rec;
  ZKeySettingPage::GetInstance()->GetKeyFunc(keyName, index, rec, tag);
  if (tag != QLatin1String(kVKeyEditorTag)) return;
  sVKeyBoard* board = FindVKeyBoard(m_ModelCode, m_Guid);
  if (!board) return;
  if (clearSelection) {
    m_UndoIndex = -1;
  } else if (m_UndoIndex != index) {
    // Only the first live update of a key saves the old value. If key 3 holds A and the updates
    // bring B and then C, m_UndoKey stays A, and Cancel restores A; saving it each time would
    // leave B.
    m_UndoIndex = index;
    m_UndoKey = sKeyFunc();
    board->GetKey(index, m_UndoKey);
  }
  StoreKey(index, rec, clearSelection);
}

void ZVKeyBoardUI::RestoreEditedKey() {
  if (m_UndoIndex < 0) return;
  const int index = m_UndoIndex;
  // Cleared before storing, so a second Cancel does nothing. If the keyboard has been deleted
  // meanwhile, the undo is simply dropped.
  m_UndoIndex = -1;
  if (FindVKeyBoard(m_ModelCode, m_Guid)) StoreKey(index, m_UndoKey, true);
}

// Writes, saves and only then posts, so a receiver that reads the store finds the new key. The
// shown text is fetched after SetKey for the same reason.
void ZVKeyBoardUI::StoreKey(int index, const sKeyFunc& rec, bool clearSelection) {
  sVKeyBoard* board = FindVKeyBoard(m_ModelCode, m_Guid);
  if (!board) return;
  board->SetKey(index, rec);
  SaveVKeyBoardFile();
  CmdMsgParam p;
  p.jsParam = Json::Value(Json::objectValue);
  p.jsParam["RDCode"] = m_ModelCode.toStdString();
  p.jsParam["VKeyBoardID"] = m_Guid.toStdString();
  PostCmdMsg(QLatin1String(msg::VKeyBoard_KeySettingChanged), p);

  const QString text = KeyText(index);
  if (m_Ring) {
    if (ZRingArc* arc = m_Ring->painter.FindArc(MakeKeyItemName(QLatin1String(kVKeyItemPrefix), index))) {
      arc->text = text;
      m_Ring->update();
    }
    // Cleared even if no arc matched the index, so the ring does not keep a selection after the
    // edit has ended.
    if (clearSelection) m_Ring->SetSelectedArc(nullptr);
  } else if (ZOptionUI* item = FindKeyItem(index)) {
    item->SetText(text);
    item->setToolTip(text);
    if (clearSelection) item->SetSelected(false, false);
  }
}

void ZVKeyBoardUI::OnCmdMsg(QString name, const CmdMsgParam& param) {
  // Cancel undoes the live updates, also when the page went out of view meanwhile.
  if (name == QLatin1String(msg::ZKeySettingPanel_Cancel)) {
    RestoreEditedKey();
    return;
  }
  // The messages do not say which keyboard they concern, so visibility decides: a hidden widget
  // must neither open the editor nor store another keyboard's key as its own.
  if (!isVisible()) return;
  if (name == QLatin1String(msg::ShowKeySettingPage)) {
    OpenEditor(static_cast<int>(param.nArg1));
  } else if (name == QLatin1String(msg::ZKeySettingPanel_OK)) {
    StoreEditedKey(true);
  } else if (name == QLatin1String(msg::ZKeySettingPage_UpdatedKeySetting)) {
    StoreEditedKey(false);
  }
}

}  // namespace penpanel
