#include "pencheck/app/pencheck_page.h"

#include <json/value.h>

#include <cerrno>

#include "InstallUpdateUninstall/common/tool_sys_helpers.h"
#include "InstallUpdateUninstall/workers/close_apps.h"
#include "dui/label.h"
#include "dui/tool_controls.h"
#include "foundation/log_file.h"
#include "foundation/sys_helpers.h"
#include "pencheck/app/user_prompt.h"
#include "pencheck/checks/ink_service.h"
#include "pencheck/checks/photoshop.h"
#include "pencheck/checks/virtual_hid.h"
#include "pencheck/checks/wintab_check.h"
#include "pencheck/dialog/dialog_parts.h"
#include "pencheck/dialog/scroll_list.h"
#include "platform/core/clock.h"
#include "platform/core/file_io.h"
#include "platform/core/json_util.h"
#include "platform/system/process.h"
#include "platform/system/process_list.h"

namespace pencheck {

namespace {

constexpr dui::DWORD kWhite = 0xffffffff;
constexpr dui::DWORD kGreyText = 0xff969899;
constexpr dui::DWORD kPanelBk = 0xff4c4d4e;
constexpr dui::DWORD kTextButtonColor = 0xff00b3c7;
constexpr dui::DWORD kTextButtonHot = 0xffee8000;
constexpr dui::DWORD kTextButtonPushed = 0xff00ff00;
constexpr int kRowHeight = 48;
constexpr int kNameWidth = 200;
constexpr int kIdWidth = 100;
constexpr const char* kPenhostName = "penhost";
constexpr const char* kUsingKey = "Using";
constexpr uint64_t kMaxSwitchFile = 1 << 20;

using foundation::Log;

dui::CLabelUI* Heading(const QString& text) { return tool_ui::CreateLeftLabel("", text, 0, 24, kGreyText, 3); }

dui::ZHorizontalBox* Row(int height = kRowHeight) {
  auto* row = new dui::ZHorizontalBox;
  row->SetFixedHeight(height);
  return row;
}

dui::ZVerticalBox* Panel() {
  auto* panel = new dui::ZVerticalBox;
  panel->SetBkColor(kPanelBk);
  panel->SetBorderRound(QSize(10, 10));
  panel->SetInset(QMargins(14, 5, 14, 5));
  return panel;
}

void FixPanelHeight(dui::ZVerticalBox* panel) { panel->SetFixedHeight(SumVisibleChildHeights(panel) + 10); }

QString HolderList(const WintabHolders& holders) {
  QStringList names;
  for (const auto* list : {&holders.sysWow64, &holders.system32}) {
    for (const ProcessRecord& p : *list) names << QString("%1 (%2)").arg(QString::fromStdString(p.exeName)).arg(p.pid);
  }
  return names.join("\n");
}

// The switch file as a JSON object; an empty one when it is missing or damaged.
Json::Value ReadSwitchFile(const std::string& path) {
  auto text = platform::ReadWholeFile(path, kMaxSwitchFile);
  Json::Value root;
  if (!text) return Json::Value(Json::objectValue);
  if (!platform::json::Parse(*text, root) || !root.isObject()) {
    Log(path + " is not a JSON object: read as empty");
    return Json::Value(Json::objectValue);
  }
  return root;
}

}  // namespace

int SumVisibleChildHeights(dui::CContainerUI* container) {
  if (!container) return 0;
  int sum = 0;
  for (int i = 0; i < container->GetCount(); ++i) {
    dui::CControlUI* c = container->GetItemAt(i);
    if (c->IsVisible()) sum += c->GetFixedHeight();
  }
  return sum;
}

bool ReadDisableWinInkCfg(const std::string& path) {
  const Json::Value root = ReadSwitchFile(path);
  const Json::Value& using_ = root[kUsingKey];
  if (using_.isBool()) return using_.asBool();
  if (using_.isIntegral()) return using_.asLargestInt() != 0;
  return false;
}

bool WriteDisableWinInkCfg(const std::string& path, bool selected) {
  Json::Value root = ReadSwitchFile(path);
  root[kUsingKey] = selected;
  const platform::Result<void> written = platform::ReplaceFileAtomically(path, platform::json::ToStyled(root));
  if (written.ok()) return true;
  Log("cannot write " + path + ": " + written.error().Text());
  return false;
}

ZPencheckPage::ZPencheckPage(IUserPrompt& prompt, std::string programDir)
    : m_prompt(prompt), m_programDir(std::move(programDir)) {}

ZPencheckPage::~ZPencheckPage() {
  if (m_pManager) m_pManager->RemoveNotifier(this);
}

std::string ZPencheckPage::DisableWinInkPath() const { return m_programDir + "/" + kDisableWinInkFile; }

void ZPencheckPage::DoInit() {
  m_pManager->AddNotifier(this);
  BuildRows();
  RefreshStatus();
}

dui::CButtonUI* ZPencheckPage::CreateTextButton(const QString& name, const QString& text) {
  dui::CButtonUI* b = dui::CreateButton(name, text, 0, 0, kTextButtonColor, 3);
  b->SetHotTextColor(kTextButtonHot);
  b->SetPushedTextColor(kTextButtonPushed);
  b->SetFixedWidth(tool_ui::MeasureTextWidth(*m_pManager, text, 3) + 10);
  return b;
}

dui::ZVerticalBox* ZPencheckPage::CreateProtocolSection() {
  auto* section = new dui::ZVerticalBox;
  section->Add(Heading("手写协议信息"));
  section->AddSpacer(12);
  auto* panel = Panel();
  auto* wintab = Row();
  wintab->Add(tool_ui::CreateLeftLabel("", "Wintab32", kNameWidth, 0, kWhite, 2));
  wintab->Add(tool_ui::CreateLeftLabel(kWintabStatus, "", 0, 0, kWhite, 2));
  wintab->Add(CreateTextButton(kRepairWintab, "修复"));
  panel->Add(wintab);
  panel->AddHLine();
  auto* ink = Row();
  ink->Add(tool_ui::CreateLeftLabel("", "WinInk", kNameWidth, 0, kWhite, 2));
  ink->Add(tool_ui::CreateLeftLabel(kWinInkStatus, "", 0, 0, kWhite, 2));
  ink->Add(CreateTextButton(kRepairWinInk, "修复"));
  panel->Add(ink);
  FixPanelHeight(panel);
  section->Add(panel);
  section->SetFixedHeight(SumVisibleChildHeights(section));
  return section;
}

dui::ZVerticalBox* ZPencheckPage::CreateDriverSection() {
  auto* section = new dui::ZVerticalBox;
  auto* panel = Panel();
  auto* row = Row();
  row->Add(tool_ui::CreateLeftLabel("", "Driver", kNameWidth, 0, kWhite, 2));
  row->Add(tool_ui::CreateLeftLabel(kVirtualHidStatus, "", 0, 0, kWhite, 2));
  row->Add(CreateTextButton(kRepairDriver, "修复"));
  panel->Add(row);
  FixPanelHeight(panel);
  section->Add(panel);
  section->SetFixedHeight(SumVisibleChildHeights(section));
  return section;
}

dui::ZVerticalBox* ZPencheckPage::CreatePhotoshopSection() {
  auto* section = new dui::ZVerticalBox;
  section->Add(Heading("Adobe Photoshop"));
  section->AddSpacer(12);
  auto* panel = Panel();
  auto* wintab = Row();
  wintab->Add(tool_ui::CreateLeftLabel("", "WinTab", 0, 0, kWhite, 3));
  wintab->Add(CreateTextButton(kPhotoshopWintab, "启用"));
  panel->Add(wintab);
  panel->AddHLine();
  auto* ink = Row();
  ink->Add(tool_ui::CreateLeftLabel("", "WinInk", 0, 0, kWhite, 3));
  ink->Add(CreateTextButton(kPhotoshopWinInk, "启用"));
  panel->Add(ink);
  FixPanelHeight(panel);
  section->Add(panel);
  section->SetFixedHeight(SumVisibleChildHeights(section));
  return section;
}

dui::ZVerticalBox* ZPencheckPage::CreateProcessSection() {
  auto* section = new dui::ZVerticalBox;
  auto* header = Row(24);
  header->Add(tool_ui::CreateLeftLabel("", "Wintab32关联进程", 0, 0, kGreyText, 3));
  header->Add(CreateTextButton(kRefreshButton, "刷新"));
  auto* gap = new dui::CControlUI;
  gap->SetFixedWidth(10);
  header->Add(gap);
  header->Add(CreateTextButton(kCloseAllButton, "关闭所有"));
  section->Add(header);
  section->AddSpacer(12);
  auto* panel = Panel();
  auto* titles = Row();
  titles->Add(tool_ui::CreateLeftLabel("", "名称", kNameWidth, 0, kWhite, 3));
  titles->Add(tool_ui::CreateLeftLabel("", "ID", kIdWidth, 0, kWhite, 3));
  auto* path = tool_ui::CreateLeftLabel("", "路径", 0, 0, kWhite, 3);
  path->SetTextStyle(dui::DT_RIGHT | dui::DT_VCENTER | dui::DT_SINGLELINE);
  titles->Add(path);
  panel->Add(titles);
  panel->AddHLine();
  m_pProcessList = new tool_ui::ZScrollList;
  m_pProcessList->EnableScrollBar(true);
  tool_ui::SkinScrollBar(m_pProcessList->GetVerticalScrollBar());
  panel->Add(m_pProcessList);
  section->Add(panel);
  return section;
}

dui::ZHorizontalBox* ZPencheckPage::CreateWinInkOptionRow() {
  auto* row = Row(20);
  row->Add(tool_ui::CreateLeftLabel("", "特定应用禁用Winlnk(重启驱动生效)", 0, 0, kWhite, 3));
  row->Add(tool_ui::CreateCheckOption(kDisableWinInkOption, "", ""));
  return row;
}

void ZPencheckPage::BuildRows() {
  auto* rows = new dui::ZVerticalBox;
  rows->SetInset(QMargins(24, 0, 24, 30));
  Add(rows);
  rows->Add(CreateProtocolSection());
  rows->AddSpacer(5);
  rows->Add(CreateDriverSection());
  rows->AddSpacer(20);
  rows->Add(CreatePhotoshopSection());
  rows->AddSpacer(20);
  rows->Add(CreateProcessSection());
  rows->AddSpacer(10);
  rows->Add(CreateWinInkOptionRow());
}

dui::CControlUI* ZPencheckPage::Find(const char* name) const {
  return m_pManager ? m_pManager->FindSubControlByName(const_cast<ZPencheckPage*>(this), name) : nullptr;
}

void ZPencheckPage::SetControlText(const char* name, const QString& text) {
  if (dui::CControlUI* c = Find(name)) c->SetText(text);
}

void ZPencheckPage::RefreshStatus() {
  const WintabVersions versions = GetWintabVersions();
  SetControlText(kWintabStatus, QString("v32:%1  v64:%2")
                             .arg(QString::fromStdString(versions.sysWow64), QString::fromStdString(versions.system32)));
  QString ink = "Winink Service is not exist!";
  if (IsWinInkServicePresent()) ink = IsWinInkServiceRunning() ? "Running" : "Not Running";
  SetControlText(kWinInkStatus, ink);
  SetControlText(kVirtualHidStatus, IsVirtualHidPresent() ? "OK" : "Err");
  RefreshProcessList();
  if (auto* option = dynamic_cast<dui::COptionUI*>(Find(kDisableWinInkOption))) {
    option->Selected(ReadDisableWinInkCfg(DisableWinInkPath()), false);
  }
}

void ZPencheckPage::RefreshProcessList() {
  const WintabHolders holders = ListWintabProcesses();
  if (!m_pProcessList) return;
  m_pProcessList->RemoveAll();
  // a build running in the compatibility mode leaves the names bare
  const bool suffixes = !tools::ZSys::IsCompatibilityProcess();
  for (const auto& [list, suffix] : {std::pair{&holders.sysWow64, "(32)"}, std::pair{&holders.system32, "(64)"}}) {
    for (const ProcessRecord& p : *list) {
      auto* row = Row();
      QString name = QString::fromStdString(p.exeName);
      if (suffixes) name += suffix;
      row->Add(tool_ui::CreateLeftLabel("", name, kNameWidth, 0, kGreyText, 2));
      row->Add(tool_ui::CreateLeftLabel("", QString::fromStdString(tools::FormatInt64(p.pid)), kIdWidth, 0, kGreyText, 2));
      row->Add(tool_ui::CreateLeftLabel("", QString::fromStdString(platform::GetProcessImagePath(p.pid)), 0, 0,
                                        kGreyText, 2));
      m_pProcessList->Add(row);
      m_pProcessList->AddHLine();
    }
  }
}

void ZPencheckPage::RepairWintab() {
  if (!ListWintabProcesses().Empty()) {
    m_prompt.Message(kCloseHoldersFirst);
    return;
  }
  const std::string result = RestoreWintabFiles();
  if (result != tools::kSuccess) {
    m_prompt.Message(QString::fromStdString(result));
    return;
  }
  RefreshStatus();
}

void ZPencheckPage::RepairWinInk() {
  if (StartWinInkService()) {
    RefreshStatus();
    return;
  }
  m_prompt.Message(QString(kRepairWinInkFailed) + QString::fromStdString(foundation::GetSystemErrorText(errno)));
}

void ZPencheckPage::RepairDriver() {
  std::string error;
  if (!InstallVirtualHidDriver(error)) {
    m_prompt.Message(QString(kRepairDriverFailed) + QString::fromStdString(error));
    return;
  }
  platform::Clock().SleepMs(kDriverRestartPauseMs);
  // the suite's driver, from its own folder: the settings application starts it again
  const std::vector<uint32_t> drivers = workers::FindProgramsByName({kPenhostName}, {DriverInstallFolder()});
  if (!drivers.empty()) {
    QStringList ids;
    for (uint32_t pid : drivers) ids << QString("%1 (%2)").arg(kPenhostName).arg(pid);
    if (m_prompt.Confirm(QString(kAskRestartDriver) + "\n" + ids.join("\n"))) {
      for (uint32_t pid : drivers) (void)platform::KillProcess(pid);
    }
  }
  RefreshStatus();
}

void ZPencheckPage::CloseAllWintabApps() {
  const WintabHolders holders = ListWintabProcesses();
  if (!holders.Empty() && m_prompt.Confirm(QString(kAskCloseHolders) + "\n" + HolderList(holders))) {
    EndWintabHolders(holders);
  }
  RefreshProcessList();
}

void ZPencheckPage::Notify(dui::TNotifyUI& msg) {
  if (!msg.pSender) return;
  const QString name = msg.pSender->GetName();
  if (msg.sType == dui::DUI_MSGTYPE_SELECTCHANGED && name == kDisableWinInkOption) {
    if (auto* option = dynamic_cast<dui::COptionUI*>(msg.pSender)) {
      WriteDisableWinInkCfg(DisableWinInkPath(), option->IsSelected());
    }
    return;
  }
  if (msg.sType != dui::DUI_MSGTYPE_CLICK || !IsVisible()) return;
  if (name == kCloseAllButton) CloseAllWintabApps();
  else if (name == kRefreshButton) RefreshProcessList();
  else if (name == kRepairWinInk) RepairWinInk();
  else if (name == kRepairWintab) RepairWintab();
  else if (name == kRepairDriver) RepairDriver();
  else if (name == kPhotoshopWintab) SetPhotoshopWintab(1);
  else if (name == kPhotoshopWinInk) SetPhotoshopWintab(0);
}

}  // namespace pencheck
