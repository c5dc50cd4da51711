#include "penpanel/pages/editors/dial_setting_page.h"

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/pages/editors/editor_accordion.h"
#include "penpanel/pages/editors/editor_rules.h"
#include "penpanel/pages/editors/key_capture.h"
#include "penpanel/shell/input_hook.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/comb_ui.h"
#include "penpanel/widgets/edit_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/list_ui.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/popup_window.h"
#include "penpanel/widgets/scroll_bar_ui.h"
#include "penpanel/widgets/single_windows.h"

#include <QLineEdit>

namespace penpanel {
namespace {

constexpr const char* kDefaultOptions[] = {
    "ZDialSettingPage_COptionUI_Default_CanvasZoom", "ZDialSettingPage_COptionUI_Default_CanvasRotate",
    "ZDialSettingPage_COptionUI_Default_PenZoom", "ZDialSettingPage_COptionUI_Default_TBScrool"};
constexpr const char* kMultimediaOptions[] = {"ZDialSettingPage_COptionUI_PreviousOrNext",
                                              "ZDialSettingPage_COptionUI_Volume",
                                              "ZDialSettingPage_COptionUI_Progress"};
struct ModCheck {
  const char* name;
  uint16_t bit;
};
constexpr ModCheck kMouseChecks[] = {{"ZDialSettingPage_COptionUI_Ctrl", kModCtrl},
                                     {"ZDialSettingPage_COptionUI_Shift", kModShift},
                                     {"ZDialSettingPage_COptionUI_Alt", kModAlt}};

bool IsClassOption(const QString& name) {
  for (const DialClassPanel& c : DialClassPanels())
    if (name == c.option) return true;
  return false;
}

}  // namespace

QString MakeAppQuickFuncItemName(const QString& appName, const QString& funcName) {
  return QString("%1:%2_%3").arg("ZDialSettingPage_COptionUI_AppQuickFuncItem", appName, funcName);
}

ZDialSettingPage* ZDialSettingPage::GetInstance(QWidget& owner) {
  return TheSingleWindows().Get<ZDialSettingPage>([&owner] { return new ZDialSettingPage(owner); });
}

ZDialSettingPage* ZDialSettingPage::GetInstance() {
  ZDialSettingPage* editor = TheSingleWindows().Find<ZDialSettingPage>();
  if (!editor) qFatal("the dial editor is used before the device page made it");
  return editor;
}

void ZDialSettingPage::DestroyInstance() {
  TheSingleWindows().Delete<ZDialSettingPage>();
}

intptr_t ZDialSettingPage::KeyboardHookProc(int code, uintptr_t wParam, intptr_t lParam) {
  return HookKeyTo(TheSingleWindows().Find<ZDialSettingPage>(), code, wParam, lParam);
}

ZDialSettingPage::ZDialSettingPage(QWidget& owner)
    : EditorBase(owner, msg::ZDialSettingPage_OK, msg::ZDialSettingPage_Cancel, &KeyboardHookProc) {
  SetUpPopup(this, PopupKind::kPopup);
  setFocusPolicy(Qt::ClickFocus);
  setFixedSize(kDialEditorWidth, kDialEditorHeight);
  QPalette pal = palette();
  pal.setBrush(backgroundRole(), Qt::transparent);
  setPalette(pal);
  setAutoFillBackground(true);
  m_ClassGroup = QString("ZDialSettingPage:%1").arg(static_cast<qlonglong>(reinterpret_cast<qintptr>(this)));
  InitUI();
  hide();
}

ZDialSettingPage::~ZDialSettingPage() = default;

bool ZDialSettingPage::Selected(const QString& name) const {
  const ZOptionUI* o = findChild<ZOptionUI*>(name);
  return o && o->IsSelected();
}

void ZDialSettingPage::Select(const QString& name) {
  if (ZOptionUI* o = findChild<ZOptionUI*>(name)) o->SetSelected(true, false);
}

void ZDialSettingPage::ShowPanel(bool hideMouse) {
  PlaceEditor(0, m_Remembered);
  if (auto* mouse = findChild<ZVBoxUI*>("ZDialSettingPage_ZVBox_Mouse")) mouse->setVisible(!hideMouse);
  if (auto* space = findChild<ZControlUI*>("ZDialSettingPage_ZVBox_Mouse_Space")) space->setVisible(!hideMouse);
  OpenEditor();
}

void ZDialSettingPage::SetDialFunc(int dialIndex, const sMuxKeyCfg& rec, const QString& tag) {
  m_DialIndex = dialIndex;
  m_Rec = rec;
  m_Tag = tag;
  if (auto* title = findChild<ZLabelUI*>("ZDialSettingPage_ZLableUI_Title")) title->SetText(DialTitleSource(rec.MKeyType));
  const QStringList labels = DialDirectionSources(rec.MKeyType);
  if (auto* l = findChild<ZLabelUI*>("ZDialSettingPage_ZLableUI_Clockwise")) l->SetText(labels[0]);
  if (auto* l = findChild<ZLabelUI*>("ZDialSettingPage_ZLableUI_Anticlockwise")) l->SetText(labels[1]);
  if (auto* reverse = findChild<ZOptionUI*>("ZDialSettingPage_COptionUI_Reverse")) reverse->SetSelected(rec.Reverse, false);
  m_Loading = true;
  FillGroupSelector(m_Selector);
  FillGroupSelector(m_FloatSelector);
  m_Loading = false;
  LoadFuncGroupToUI();
}

void ZDialSettingPage::GetDialFunc(int& dialIndex, sMuxKeyCfg& rec, QString& tag) const {
  dialIndex = m_DialIndex;
  rec = m_Rec;
  tag = m_Tag;
}

void ZDialSettingPage::LoadFuncGroupToUI() {
  MuxKeyGroup group;
  m_Rec.GetGroup(m_Rec.CurGroupIndex, group);
  UpdateGroupSelectorLook(m_Selector);
  UpdateGroupSelectorLook(m_FloatSelector);
  const int d = group.DefaultFuncIndex;
  Select(kDefaultOptions[d >= 0 && d <= 2 ? d : 3]);
  m_KeyEditR->SetText(KeyListTextOf(group.KeyR), false);
  m_KeyEditL->SetText(KeyListTextOf(group.KeyL), false);
  for (const ModCheck& c : kMouseChecks)
    if (auto* o = findChild<ZOptionUI*>(c.name)) o->SetSelected((group.MouseModifyKey & c.bit) != 0, false);
  const int m = group.MultimediaFuncIndex;
  Select(kMultimediaOptions[m == 0 || m == 1 ? m : 2]);
  for (const DialAppPreset& a : DialAppPresets())
    if (MuxFuncClass* cls = group.FindAppClass(a.appName)) Select(MakeAppQuickFuncItemName(a.appName, cls->CurFuncName()));
  const QString option = DialClassOptionFor(group.CurMuxFuncClass, group.AppName);
  if (group.CurMuxFuncClass == kMuxClassApp && option.endsWith("NoFunctionPage")) {
    // An application without a preset: no class option, so saving keeps it.
    for (const DialClassPanel& c : DialClassPanels())
      if (auto* o = findChild<ZOptionUI*>(c.option)) o->SetSelected(false, false);
    return;
  }
  auto* classOption = findChild<ZOptionUI*>(option);
  if (!classOption) return;
  classOption->SetSelected(true, false);
  ExpandClassPanel(classOption, true, false);
}

MuxKeyGroup* ZDialSettingPage::GroupToSave() {
  const int index = m_Rec.CurGroupIndex;
  if (index < 0) return nullptr;
  if (MuxKeyGroup* g = m_Rec.FindGroup(index)) return g;
  return m_Rec.groups.empty() ? &m_Rec.GetOrAddGroup(index) : nullptr;
}

void ZDialSettingPage::SaveUIToDialFunc() {
  m_Rec.Reverse = Selected("ZDialSettingPage_COptionUI_Reverse");
  MuxKeyGroup* g = GroupToSave();
  if (!g) return;
  for (int i = 0; i < 4; ++i)
    if (Selected(kDefaultOptions[i])) g->DefaultFuncIndex = i;
  for (const ModCheck& c : kMouseChecks) {
    if (Selected(c.name)) g->MouseModifyKey |= c.bit;
    else g->MouseModifyKey &= static_cast<uint16_t>(~c.bit);
  }
  for (int i = 0; i < 3; ++i)
    if (Selected(kMultimediaOptions[i])) g->MultimediaFuncIndex = i;
  for (const DialAppPreset& a : DialAppPresets()) {
    MuxFuncClass* cls = g->FindAppClass(a.appName);
    if (!cls) continue;
    for (int i = 0; i < cls->QuickFuncs.size(); ++i)
      if (Selected(MakeAppQuickFuncItemName(a.appName, cls->QuickFuncs[i]))) {
        cls->SetCurFuncIndex(i);
        break;
      }
  }
  for (const DialClassPanel& c : DialClassPanels()) {
    if (!Selected(c.option)) continue;
    g->CurMuxFuncClass = c.funcClass;
    if (c.funcClass == kMuxClassApp) g->AppName = QString::fromUtf8(c.appName);
    return;
  }
}

void ZDialSettingPage::OnSelectChanged(ZOptionUI* option) {
  if (!option || m_Loading) return;
  const QString name = option->objectName();
  if (IsClassOption(name)) {
    ExpandClassPanel(option, false, true);
  } else if (name == "ZDialSettingPage_COptionUI_Reverse" || name == "ZDialSettingPage_COptionUI_Ctrl" ||
             name == "ZDialSettingPage_COptionUI_Alt" || name == "ZDialSettingPage_COptionUI_Shift") {
    SaveUIToDialFunc();
  } else if (name.startsWith("ZDialSettingPage_COptionUI_Group")) {
    bool ok = false;
    const int n = name.mid(QStringLiteral("ZDialSettingPage_COptionUI_Group").size()).toInt(&ok);
    if (!ok || n < 0 || n >= kDialSwitchableGroups) return;
    SaveUIToDialFunc();
    m_Rec.CurGroupIndex = n;
    LoadFuncGroupToUI();
  }
}

void ZDialSettingPage::OnItemSelected(ZCombUI* selector, int index) {
  if (selector != m_Selector && selector != m_FloatSelector) return;
  m_Selector->ShowDropDown(false);
  m_FloatSelector->ShowDropDown(false);
  ZCombUI* other = selector == m_Selector ? m_FloatSelector : m_Selector;
  other->SetCurSel(index, false);
}

void ZDialSettingPage::OnValueChanged(ZScrollBarUI*, int) {
  m_Body->UpdateLayout();
  m_FloatSelector->setVisible(m_Selector->y() < 0);
  if (m_FloatSelector->isVisible()) m_FloatSelector->raise();
}

void ZDialSettingPage::OnClicked(ZButton* button) {
  if (!button) return;
  if (button->objectName() == "ZDialSettingPage_ZButtonUI_ClearKeysR") ClearCapturedKeys(true);
  else if (button->objectName() == "ZDialSettingPage_ZButtonUI_ClearKeysL") ClearCapturedKeys(false);
}

void ZDialSettingPage::SetFocusedKeyEdit(bool clockwise) { SetKeyEditWithFocus(clockwise ? m_KeyEditR : m_KeyEditL); }

void ZDialSettingPage::OnCapturedKey(ZEditUI* focused, const CapturedKey& k) {
  if (focused != m_KeyEditR && focused != m_KeyEditL) return;
  AddCapturedKey(focused == m_KeyEditR, k.mask, k.key);
}

void ZDialSettingPage::AddCapturedKey(bool clockwise, uint16_t mask, uint32_t key) {
  MuxKeyGroup* g = m_Rec.FindGroup(m_Rec.CurGroupIndex);
  if (!g) return;
  MuxKeyList& list = clockwise ? g->KeyR : g->KeyL;
  uint16_t bits = static_cast<uint16_t>(list.ModifyKey);
  if (!AddCapturedKeyTo(list.Keys, bits, CapturedKey{true, mask, key})) return;
  list.ModifyKey |= bits;
  (clockwise ? m_KeyEditR : m_KeyEditL)->SetText(KeyListTextOf(list), true);
}

void ZDialSettingPage::ClearCapturedKeys(bool clockwise) {
  MuxKeyGroup* g = m_Rec.FindGroup(m_Rec.CurGroupIndex);
  if (!g) return;
  MuxKeyList& list = clockwise ? g->KeyR : g->KeyL;
  list.ModifyKey = 0;
  list.Keys.clear();
  (clockwise ? m_KeyEditR : m_KeyEditL)->SetText(KeyListTextOf(list), true);
}

bool ZDialSettingPage::IsOwnPopupWidget(const QWidget* w) const {
  for (const ZCombUI* selector : {m_Selector, m_FloatSelector})
    if (selector && (w == selector->GetList() || selector->GetList()->isAncestorOf(w))) return true;
  return false;
}

}  // namespace penpanel
