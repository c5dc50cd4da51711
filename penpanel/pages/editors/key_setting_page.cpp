#include "penpanel/pages/editors/key_setting_page.h"

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/model/current_device.h"
#include "penpanel/pages/editors/editor_accordion.h"
#include "penpanel/pages/editors/editor_rules.h"
#include "penpanel/pages/editors/key_capture.h"
#include "penpanel/shell/input_hook.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/edit_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/popup_window.h"
#include "penpanel/widgets/slider_ui.h"
#include "penpanel/widgets/single_windows.h"

#include <QEvent>
#include <QLineEdit>
#include <QTextCursor>
#include <QTextEdit>

namespace penpanel {
namespace {

struct Choice {
  const char* name;
  int value;
};
constexpr Choice kMouseChoices[] = {{"ZKeySettingPage_COptionUI_LButton", 0},
                                    {"ZKeySettingPage_COptionUI_RButton", 2},
                                    {"ZKeySettingPage_COptionUI_MButton", 1},
                                    {"ZKeySettingPage_COptionUI_DoubleClick", 5},
                                    {"ZKeySettingPage_COptionUI_Wheel_Forward", 3},
                                    {"ZKeySettingPage_COptionUI_Wheel_BackWard", 4}};
constexpr Choice kModifierChecks[] = {{"ZKeySettingPage_COptionUI_Ctrl", kModCtrl},
                                      {"ZKeySettingPage_COptionUI_Shift", kModShift},
                                      {"ZKeySettingPage_COptionUI_Alt", kModAlt},
                                      {"ZKeySettingPage_COptionUI_Win_Command", kModWin}};
constexpr Choice kMultimediaChoices[] = {{"ZKeySettingPanel2_COptionUI_LoudspeakerMute", 0},
                                         {"ZKeySettingPanel2_COptionUI_IncreaseVolume", 1},
                                         {"ZKeySettingPanel2_COptionUI_LessenVolume", 2},
                                         {"ZKeySettingPanel2_COptionUI_Previous", 3},
                                         {"ZKeySettingPanel2_COptionUI_PusePlay", 4},
                                         {"ZKeySettingPanel2_COptionUI_Next", 5}};
constexpr Choice kToolChoices[] = {{"ZKeySettingPage_COptionUI_SwitchBrush", 1},
                                   {"ZKeySettingPage_COptionUI_SwitchScreen", 0},
                                   {"ZKeySettingPage_COptionUI_Eraser", 2}};
constexpr Choice kShowChoices[] = {{"ZKeySettingPage_COptionUI_ShowDriverWnd", 0},
                                   {"ZKeySettingPage_COptionUI_ShowEKView", 2}};

bool IsHeader(const ZOptionUI* option) {
  const QString name = option->objectName();
  if (name == kNoFunctionHeader) return true;
  for (const KeyFuncGroup& g : KeyGroupsOpenOrder())
    if (name == g.header) return true;
  return false;
}

}  // namespace

ZKeySettingPage* ZKeySettingPage::GetInstance(IDesktop& desktop, QWidget& owner) {
  return TheSingleWindows().Get<ZKeySettingPage>([&] { return new ZKeySettingPage(desktop, owner); });
}

ZKeySettingPage* ZKeySettingPage::GetInstance() {
  ZKeySettingPage* editor = TheSingleWindows().Find<ZKeySettingPage>();
  if (!editor) qFatal("the key editor is used before the device page made it");
  return editor;
}

void ZKeySettingPage::DestroyInstance() {
  TheSingleWindows().Delete<ZKeySettingPage>();
}

intptr_t ZKeySettingPage::KeyboardHookProc(int code, uintptr_t wParam, intptr_t lParam) {
  return HookKeyTo(TheSingleWindows().Find<ZKeySettingPage>(), code, wParam, lParam);
}

ZKeySettingPage* ZKeySettingPage::RecreateInstance(IDesktop& desktop, QWidget& owner) {
  DestroyInstance();
  return GetInstance(desktop, owner);
}

ZKeySettingPage::ZKeySettingPage(IDesktop& desktop, QWidget& owner)
    : EditorBase(owner, msg::ZKeySettingPanel_OK, msg::ZKeySettingPanel_Cancel, &KeyboardHookProc),
      m_Desktop(desktop) {
  for (QPoint& p : m_Remembered) p = {kNotRemembered, kNotRemembered};
  SetUpPopup(this, PopupKind::kFrameless);
  setFocusPolicy(Qt::ClickFocus);
  m_HeaderGroup = GroupName("ZKeySettingPage:");
  InitUI();
  hide();
}

ZKeySettingPage::~ZKeySettingPage() = default;

ZOptionUI* ZKeySettingPage::Option(const char* name) const { return findChild<ZOptionUI*>(name); }

void ZKeySettingPage::ShowPanel(const sKeyFunc& rec, int keySource, int placeKind) {
  m_Rec = rec;
  m_KeySource = keySource;
  m_PlaceKind = placeKind;
  PlaceEditor(m_PlaceKind, RememberedPos());
  ShowGroupsForKey();
  FillVKeyBoardList(GetCurrentModelCode(), m_Rec.VKeyBoardNum);
  OpenEditor();
}

QPoint ZKeySettingPage::RememberedPos() const {
  return m_PlaceKind >= 0 && m_PlaceKind < 4 ? m_Remembered[m_PlaceKind] : QPoint(kNotRemembered, kNotRemembered);
}

void ZKeySettingPage::OnDragged(QPoint pos) {
  if (m_PlaceKind >= 0 && m_PlaceKind < 4) m_Remembered[m_PlaceKind] = pos;
}

void ZKeySettingPage::ShowGroupsForKey() {
  const KeyGroupsShown s = KeyGroupsFor(m_KeySource, GetCurrentModelCode(), m_PlaceKind);
  auto show = [this](const char* panel, const char* space, bool visible) {
    if (auto* p = findChild<ZVBoxUI*>(panel)) p->setVisible(visible);
    if (auto* sp = findChild<ZControlUI*>(space)) sp->setVisible(visible);
  };
  show("ZKeySettingPage_ZVBox_Mouse", "ZControlUI_Space_Mouse", s.mouse);
  show("ZKeySettingPage_ZVBox_Tool", "ZControlUI_Space_Tool", s.tool);
  show("ZKeySettingPage_ZVBox_PreciseMode", "ZControlUI_Space_PreciseMode", s.precise);
  show("ZKeySettingPage_ZVBox_Scroll", "ZControlUI_Space_Scroll", s.scroll);
  show("ZKeySettingPage_ZVBox_VKeyboard", "ZControlUI_Space_VKeyboard", s.vkeyboard);
  show("ZKeySettingPage_ZVBox_FixedPress", "ZControlUI_Space_FixedPress", s.fixedPress);
  const std::pair<const char*, bool> tools[] = {{"ZKeySettingPage_ToolItem_SwitchScreen", s.switchScreen},
                                                {"ZKeySettingPage_ToolItem_SwitchBrush", s.switchBrush},
                                                {"ZKeySettingPage_ToolItem_Eraser", s.eraser}};
  for (const auto& [box, visible] : tools)
    if (auto* b = findChild<ZVBoxUI*>(box)) b->setVisible(visible);
  // The tool body (and its panel, when open) fit the choices shown.
  auto* body = findChild<ZVBoxUI*>("ZKeySettingPage_ZVBox_Tool_Body");
  auto* panel = findChild<ZVBoxUI*>("ZKeySettingPage_ZVBox_Tool");
  if (body && panel) {
    body->setFixedHeight(body->GetContentHeight());
    panel->setFixedHeight(panel->GetContentHeight());
  }
  m_FuncPages->UpdateLayout();
}

void ZKeySettingPage::SetKeyFunc(const QString& keyName, int keyIndex, const sKeyFunc& rec, const QString& tag) {
  m_KeyName = keyName;
  m_KeyIndex = keyIndex;
  m_Rec = rec;
  m_Tag = tag;
  m_HeaderChosen = false;
  if (ZOptionUI* header = findChild<ZOptionUI*>(KeyGroupHeaderFor(rec.EKFunc))) {
    header->SetSelected(true, false);
    ExpandFuncPage(header, true, false);
  }
  LoadKeyFuncToUI();
}

void ZKeySettingPage::GetKeyFunc(QString& keyName, int& keyIndex, sKeyFunc& rec, QString& tag) const {
  keyName = m_KeyName;
  keyIndex = m_KeyIndex;
  rec = m_Rec;
  tag = m_Tag;
}

void ZKeySettingPage::SaveUIToKeyFunc() {
  auto selected = [this](const char* name) {
    ZOptionUI* o = Option(name);
    return o && o->IsSelected();
  };
  auto pick = [&](const auto& choices, int32_t& field) {
    field = 0;
    for (const Choice& c : choices)
      if (selected(c.name)) field = c.value;
  };
  pick(kMouseChoices, m_Rec.MouseKeyFun);
  int32_t mods = 0;
  for (const Choice& c : kModifierChecks)
    if (selected(c.name)) mods |= c.value;
  m_Rec.ModifyKeyForMouse = static_cast<uint16_t>(mods);
  pick(kMultimediaChoices, m_Rec.Multimedia);
  pick(kToolChoices, m_Rec.ToolFun);
  pick(kShowChoices, m_Rec.ShowFunc);
  if (auto* s = findChild<ZSliderUI*>("ZKeySettingPage_ZSlider_PreciseV")) m_Rec.PreciseV = s->GetValue();
  if (auto* s = findChild<ZSliderUI*>("ZKeySettingPage_ZSlider_ScrollV")) m_Rec.ScrollV = s->GetValue();
  for (ZOptionUI* o : m_VKeyList->findChildren<ZOptionUI*>("ZKeySettingPage_ZOptionUI_VKeyBoardItem"))
    if (o->IsSelected()) {
      m_Rec.VKeyBoardNum = static_cast<int32_t>(o->userValue);
      break;
    }
  m_Rec.Text = m_TextEdit->GetText();
  if (auto* path = findChild<ZEditUI*>("ZKeySettingPage_ZEdit_AppPath")) m_Rec.AppPath = path->GetText();
  // A plug-in function has no group here: an unchanged choice keeps it.
  uint32_t func = 0;
  for (const KeyFuncGroup& g : KeyGroupsSaveOrder())
    if (selected(g.header)) {
      func = g.func;
      break;
    }
  const bool keepPlugin = func == 0 && !m_HeaderChosen && KeyGroupHeaderFor(m_Rec.EKFunc) == kNoFunctionHeader &&
                          (m_Rec.EKFunc & kFuncPlugin);
  if (!keepPlugin) {
    m_Rec.EKFunc = func;
    m_Rec.PluginAppPath.clear();
    m_Rec.PluginCmd.clear();
  }
  m_Rec.CustomName = m_NameEdit->GetText();
}

void ZKeySettingPage::LoadKeyFuncToUI() {
  m_KeysEdit->SetText(KeyComboText(m_Rec, false), false);
  m_KeysEdit->GetEditor()->end(false);
  for (const Choice& c : kModifierChecks)
    if (ZOptionUI* o = Option(c.name)) o->SetSelected((m_Rec.ModifyKeyForMouse & c.value) != 0, false);
  auto load = [this](const auto& choices, int32_t value) {
    for (const Choice& c : choices)
      if (ZOptionUI* o = Option(c.name)) {
        if (c.value == value) o->SetSelected(true, false);
        else if (o->GetGroupName().isEmpty() || o->IsSelected()) o->SetSelected(false, false);
      }
  };
  load(kMouseChoices, m_Rec.MouseKeyFun);
  load(kMultimediaChoices, m_Rec.Multimedia);
  load(kToolChoices, m_Rec.ToolFun);
  load(kShowChoices, m_Rec.ShowFunc);
  if (auto* s = findChild<ZSliderUI*>("ZKeySettingPage_ZSlider_PreciseV")) s->SetValue(std::clamp(m_Rec.PreciseV, 1, 5), false);
  if (auto* s = findChild<ZSliderUI*>("ZKeySettingPage_ZSlider_ScrollV")) s->SetValue(std::clamp(m_Rec.ScrollV, 1, 5), false);
  m_TextEdit->SetText(m_Rec.Text);
  if (auto* path = findChild<ZEditUI*>("ZKeySettingPage_ZEdit_AppPath")) path->SetText(m_Rec.AppPath, false);
  m_NameEdit->SetText(m_Rec.CustomName.trimmed(), true);
  for (ZOptionUI* o : m_VKeyList->findChildren<ZOptionUI*>("ZKeySettingPage_ZOptionUI_VKeyBoardItem"))
    if (o->userValue == m_Rec.VKeyBoardNum) o->SetSelected(true, false);
}

void ZKeySettingPage::SendUpdatedIfVKey() {
  if (m_KeySource == kKeySourceVKey) DispatchCmdMsg(msg::ZKeySettingPage_UpdatedKeySetting, CmdMsgParam{});
}

void ZKeySettingPage::OnCapturedKey(ZEditUI*, const CapturedKey& k) { AddCapturedKey(k.mask, k.key); }

void ZKeySettingPage::AddCapturedKey(uint16_t mask, uint32_t key) {
  if (!AddCapturedKeyTo(m_Rec.Keys, m_Rec.CombKeyMask, CapturedKey{true, mask, key})) return;
  // Edits made in other groups since the last save are kept.
  const std::vector<int32_t> keys = m_Rec.Keys;
  const uint16_t combo = m_Rec.CombKeyMask;
  SaveUIToKeyFunc();
  m_Rec.Keys = keys;
  m_Rec.CombKeyMask = combo;
  LoadKeyFuncToUI();
  SendUpdatedIfVKey();
}

void ZKeySettingPage::OnClearKeys() {
  SaveUIToKeyFunc();
  m_Rec.Keys.clear();
  m_Rec.CombKeyMask = 0;
  LoadKeyFuncToUI();
  SendUpdatedIfVKey();
}

void ZKeySettingPage::OnBrowse() {
  const QString chosen = m_Desktop.ChooseOpenFile(QString(), QStringLiteral("*.*"));
  SaveUIToKeyFunc();
  if (!chosen.isEmpty()) m_Rec.AppPath = chosen;
  LoadKeyFuncToUI();
}

void ZKeySettingPage::OnCreateVKeyBoard() {
  OnOK();
  PostCmdMsg(QLatin1String(msg::ShowVKeyBoardMngPage), CmdMsgParam{});
}

void ZKeySettingPage::OnClicked(ZButton* button) {
  if (!button) return;
  const QString name = button->objectName();
  if (name == "ZKeySettingPage_ButtonUI_Browse") OnBrowse();
  else if (name == "ZKeySettingPage_ButtonUI_ClearKeys") OnClearKeys();
  else if (name == "ZKeySettingPanel2_ButtonUI_CreateVKeyboard") OnCreateVKeyBoard();
}

void ZKeySettingPage::OnSelectChanged(ZOptionUI* option) {
  if (!option) return;
  if (IsHeader(option)) {
    m_HeaderChosen = true;
    ExpandFuncPage(option, false, true);
  }
  if (m_KeySource == kKeySourceVKey) {
    SaveUIToKeyFunc();
    DispatchCmdMsg(msg::ZKeySettingPage_UpdatedKeySetting, CmdMsgParam{});
  }
}

void ZKeySettingPage::OnTextChanged(ZRichEditUI* edit, QString text) {
  if (edit != m_TextEdit || text.size() <= kMaxKeyText) return;
  QTextEdit* editor = m_TextEdit->GetEditor();
  const QSignalBlocker block(editor);
  editor->setPlainText(text.left(kMaxKeyText));
  editor->moveCursor(QTextCursor::End);
}

void ZKeySettingPage::OnNameChanged(ZEditUI* edit, QString text) {
  if (edit != m_NameEdit) return;
  const QFontMetrics metrics(m_NameEdit->GetEditor()->font());
  const NameCut cut = CutNameToWidth(text, m_NameEdit->GetHintText(),
                                     [&](const QString& s) { return metrics.horizontalAdvance(s); });
  m_NameEdit->setToolTip(cut.tooltip);
  if (cut.cut) m_NameEdit->SetText(cut.text, false);
}

bool ZKeySettingPage::eventFilter(QObject* watched, QEvent* e) {
  if (m_NameEdit && watched == m_NameEdit->GetEditor() && e->type() == QEvent::FocusOut) SaveUIToKeyFunc();
  return EditorBase::eventFilter(watched, e);
}

}  // namespace penpanel
