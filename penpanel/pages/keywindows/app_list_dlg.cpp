/*
 * Offers the running programs as a list and announces the user's pick with the ZAppListDlg_OK
 * message. A process source supplies processes, paths and icons, CollectProgramPaths filters them,
 * and RefillList turns the result into buttons that carry their path. Picking, browsing and
 * pressing outside the dialog end in OnOK; the message has no content, so m_ChosenPath must be set
 * before it goes out. While the dialog is open, an event filter on the whole application watches
 * for presses outside and lets the list be scrolled by dragging.
 */
#include "penpanel/pages/keywindows/app_list_dlg.h"

#include "penpanel/base/app_dirs.h"
#include "penpanel/base/app_lists.h"
#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/color_table.h"
#include "penpanel/base/language.h"
#include "penpanel/base/app_log.h"
#include "penpanel/base/path_util.h"
#include "penpanel/base/system_backends.h"
#include "penpanel/widgets/app_icon.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/image_attr.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/paint_helpers.h"
#include "penpanel/widgets/popup_window.h"
#include "penpanel/widgets/scroll_bar_ui.h"
#include "penpanel/widgets/skin_lookup.h"
#include "penpanel/widgets/single_windows.h"
#include "platform/system/client_windows.h"
#include "platform/system/process_list.h"

#include <QApplication>
#include <QMouseEvent>
#include <QUrl>
#include <QVBoxLayout>

#include <set>

namespace penpanel {
namespace {

constexpr int kTitleHeight = 52;
constexpr int kTitleFont = 27;
constexpr int kLinkFont = 25;
constexpr int kRowHeight = 48;
constexpr int kItemFont = 4;
constexpr int kItemGap = 12;
constexpr int kFloatMargin = 30;
constexpr int kFloatLift = 10;
constexpr const char* kUwpHelpChinese = "https://support.cn.norvi.example/download-install/uwp-shortcut-keys";
constexpr const char* kUwpHelpEnglish = "https://support.norvi.example/articles/set-shortcut-keys-for-uwp-software";

}  // namespace

// Keeps the processes that run under the panel's own user id. One whose id cannot be read, for
// instance because it has just ended, is left out.
void UserProcessSource::GetProcessList(std::vector<ProcessRecord>& out) {
  std::vector<ProcessRecord> all;
  // The qualification matters: the bare name would find this method and call itself without end.
  penpanel::GetProcessList(all);
  const uint32_t self = platform::CurrentUid();
  for (ProcessRecord& p : all) {
    const platform::Result<uint32_t> uid = platform::GetProcessUid(p.pid);
    if (uid.ok() && uid.value() == self) out.push_back(std::move(p));
  }
}

QString UserProcessSource::GetProcessPath(uint32_t pid) { return penpanel::GetProcessPath(pid); }

// A null icon is a verdict here, since RefillList skips such programs. Only names that
// IsSpecialApp accepts get the placeholder and stay listed.
QIcon UserProcessSource::IconOf(const QString& path) {
  const QIcon icon = GetFileIcon(path);
  if (!icon.isNull()) return icon;
  QString name = GetFileNameFromPath(path);
  return IsSpecialApp(name) ? GetUnknownAppIcon() : QIcon();
}

// Starts from the processes that own windows, which leaves out background programs. If the windows
// cannot be listed, the reason is logged and all processes of the user are taken instead.
void WindowProcessSource::GetProcessList(std::vector<ProcessRecord>& out) {
  const platform::Result<std::vector<uint32_t>> windows = platform::ListClientWindowPids();
  if (!windows) {
    TheLogFile().WriteLog(QStringLiteral("application list from the running processes: ") +
                          QString::fromStdString(windows.error().Text()));
    UserProcessSource::GetProcessList(out);
    return;
  }
  const uint32_t self = platform::CurrentUid();
  for (uint32_t pid : *windows) {
    const platform::Result<uint32_t> uid = platform::GetProcessUid(pid);
    if (!uid.ok() || uid.value() != self) continue;
    const QString path = GetProcessPath(pid);
    // The name is derived from the path, so a process without a readable path has no entry.
    if (!path.isEmpty()) out.push_back({pid, GetFileNameFromPath(path).toLower()});
  }
}

// Tries the desktop entry, then the file itself, and ends with the placeholder instead of a null
// icon, so a windowed program is not dropped for lacking one.
QIcon WindowProcessSource::IconOf(const QString& path) {
  QIcon icon = GetDesktopEntryIcon(path);
  if (icon.isNull()) icon = GetFileIcon(path);
  return icon.isNull() ? GetUnknownAppIcon() : icon;
}

std::unique_ptr<IProcessSource> MakeProcessSource() {
  if (TheSystemBackends().simulated) return std::make_unique<UserProcessSource>();
  return std::make_unique<WindowProcessSource>();
}

QStringList CollectProgramPaths(IProcessSource& source, const QString& ownDir) {
  std::vector<ProcessRecord> processes;
  source.GetProcessList(processes);
  // With the separator, so that a sibling folder sharing the prefix stays listed.
  QString own = ownDir.toLower().replace('\\', '/');
  if (!own.isEmpty() && !own.endsWith('/')) own += '/';
  // The set merges several processes of one program into a single entry and sorts the paths.
  // Comparison is case-sensitive, and the paths keep their original spelling.
  std::set<QString> paths;
  for (const ProcessRecord& p : processes) {
    const QString name = p.name.toLower();
    if (name.isEmpty() || name.contains(QLatin1String("svchost.exe"))) continue;
    const QString path = source.GetProcessPath(p.pid);
    if (path.isEmpty()) continue;
    // With ownDir "C:\Pen" the prefix is "c:/pen/": "C:\Pen\a.exe" is skipped, "C:\PenTools\b.exe"
    // stays. An empty ownDir turns this filter off.
    if (!own.isEmpty() && path.toLower().replace('\\', '/').startsWith(own)) continue;
    paths.insert(path);
  }
  return QStringList(paths.begin(), paths.end());
}

// Only these two spellings are removed: "Paint.EXE" shows as "Paint", "Paint.Exe" stays as it is,
// and a name without the suffix passes unchanged.
QString AppItemText(const QString& path) {
  QString text = GetFileNameFromPath(path);
  text.remove(QLatin1String(".exe"));
  text.remove(QLatin1String(".EXE"));
  return text;
}

ZAppListDlg* ZAppListDlg::GetInstance(IDesktop& desktop, QWidget& owner, QWidget* parent) {
  // The arguments are used only when the factory runs, so they have no effect on a dialog that
  // already exists.
  return TheSingleWindows().Get<ZAppListDlg>([&] { return new ZAppListDlg(desktop, owner, parent); });
}

// Builds the frame with an empty list and stays hidden; the programs are read in ShowDlg.
ZAppListDlg::ZAppListDlg(IDesktop& desktop, QWidget& owner, QWidget* parent)
    : ZControlUI(parent), m_Desktop(desktop), m_Owner(&owner), m_Processes(MakeProcessSource()) {
  setObjectName(QStringLiteral("ZAppListDlg"));
  setFixedSize(kAppListWidth, kAppListHeight);
  SetUpPopup(this, PopupKind::kFrameless);
  SetWidgetBkColor(this, Qt::transparent);
  BuildUI();
  hide();
}

ZAppListDlg::~ZAppListDlg() {
  if (m_Filtering) qApp->removeEventFilter(this);
}

void ZAppListDlg::BuildUI() {
  auto* panel = new ZVBoxUI();
  panel->borderWidth = {1, 1, 1, 1};
  panel->radiusX = panel->radiusY = 10;
  panel->SetBkColor(SkinColor("ZAppListDlg_BkColor"));
  panel->Add(BuildTitle());
  panel->Add(BuildList());
  panel->Add(BuildBottomRow());
  SetDropShadow(panel, GetColor("Shadow"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 5, 5, 5);
  layout->addWidget(panel);
}

ZControlUI* ZAppListDlg::BuildTitle() {
  auto* row = new ZHBoxUI();
  row->setFixedHeight(kTitleHeight);
  ZLabelUI* title = CreateLabel(QStringLiteral("ZAppListDlg_Title"), Translate(QStringLiteral("新增应用程序")),
                                GetColor("Text"), kTitleFont, 0, kTitleHeight);
  title->textPadding = {24, 0, 24, 0};
  title->elide = true;
  title->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  row->Add(title);
  return row;
}

ZVBoxUI* ZAppListDlg::BuildList() {
  m_ListBox = new ZVBoxUI();
  m_ListBox->setObjectName(QStringLiteral("ZAppListDlg_List"));
  m_ListBox->SetPadding(24, 0, 5, 0);
  m_ListBox->SetVScrollEnable(true, false);
  return m_ListBox;
}

ZControlUI* ZAppListDlg::BuildBottomRow() {
  auto* row = new ZHBoxUI();
  row->setFixedHeight(kRowHeight);
  row->SetHotBkImageAttr(GetSkinImage(QStringLiteral("appBtn_hotbk.png")), QStringLiteral("dest='1,1,-1,-1'"));
  row->AddSpace(24);
  ZButton* browse = CreateLinkButton(QStringLiteral("ButtonUI_Browse"), Translate(QStringLiteral("其他应用程序")));
  browse->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  row->Add(browse);
  row->AddStretch();
  ZButton* uwp = CreateLinkButton(QStringLiteral("ButtonUI_AddUWP"), Translate(QStringLiteral("添加UWP")));
  uwp->textOption.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  row->Add(uwp);
  row->AddSpace(26);
  return row;
}

ZButton* ZAppListDlg::CreateLinkButton(const QString& name, const QString& text) {
  // The width is measured from the translated text, so a longer language does not cut the link
  // off.
  const int width = GetTextSize(text, *GetFont(kLinkFont)).width() + 5;
  ZButton* button = CreateButton(name, text, kAppLinkColor, kLinkFont, width, kRowHeight);
  button->textColor = QColor::fromRgba(kAppLinkColor);
  button->hotTextColor = QColor::fromRgba(kAppLinkHotColor);
  connect(button, &ZButton::Clicked, this, &ZAppListDlg::OnClicked);
  return button;
}

ZButton* ZAppListDlg::CreateAppItem(const QString& path, const QIcon& icon) {
  ZButton* item = CreateButton(QStringLiteral("ButtonUI_AppItem"), AppItemText(path), GetColor("Text"), kItemFont, 0,
                               kRowHeight);
  item->textColor = SkinColor("Text");
  item->hotTextColor = QColor::fromRgba(kAppItemHotColor);
  item->radiusX = item->radiusY = 7;
  item->borderWidth = {1, 1, 1, 1};
  item->SetBkColor(SkinColor("ParagraphBK"));
  auto iconItem = std::make_unique<sIconItem>();
  iconItem->SetIcon(std::make_unique<QIcon>(icon), 14, 12, 37, 35, 0, 0, 0, 0);
  item->AddIconItem(std::move(iconItem), QStringLiteral("AppIcon"));
  item->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The wide left padding keeps the text clear of the icon.
  item->textPadding = {52, 0, 10, 0};
  item->elide = true;
  // The label shows just the file name, so the full path travels with the button for OnClicked to
  // read back.
  item->SetUserString(QStringLiteral("path"), path);
  item->setToolTip(path);
  connect(item, &ZButton::Clicked, this, &ZAppListDlg::OnClicked);
  connect(item, &ZButton::DoubleClicked, this, &ZAppListDlg::OnDoubleClicked);
  return item;
}

void ZAppListDlg::ShowDlg() {
  // Forgets the previous pick, so that leaving by a press outside reports an empty path and not
  // the old one.
  m_ChosenPath.clear();
  const QSize frame = m_Owner ? m_Owner->size() : (parentWidget() ? parentWidget()->size() : size());
  SetFloat(true, false, false);
  // Right-aligned and slightly above the middle: in a 1400 x 900 owner, a 400 x 600 dialog would
  // go to x = 1400 - 400 - 30 = 970 and y = 300 / 2 - 10 = 140.
  SetFloatPos(frame.width() - width() - kFloatMargin, (frame.height() - height()) / 2 - kFloatLift);
  if (!IsFloat() || !parentWidget()) move(GetFloatPos());
  // Read again on each showing, so programs started or ended since the last time are reflected.
  RefillList();
  show();
  raise();
  // Hiding without OnOK, as on a device change, leaves the filter installed. The flag then
  // prevents a second installation.
  if (!m_Filtering) {
    qApp->installEventFilter(this);
    m_Filtering = true;
  }
}

void ZAppListDlg::RefillList() {
  m_ListBox->RemoveAll();
  for (const QString& path : CollectProgramPaths(*m_Processes, GetAppDirPath())) {
    const QIcon icon = m_Processes->IconOf(path);
    if (icon.isNull()) continue;
    m_ListBox->Add(CreateAppItem(path, icon));
    m_ListBox->AddSpace(kItemGap);
  }
  // The layout is brought up to date before the scroll position returns to the top.
  m_ListBox->UpdateLayout();
  m_ListBox->SetVScrollPos(0);
}

void ZAppListDlg::OnClicked(ZButton* button) {
  if (!button) return;
  const QString name = button->objectName();
  if (name == QLatin1String("ButtonUI_Close")) {
    hide();
  } else if (name == QLatin1String("ButtonUI_Browse")) {
    Browse();
  } else if (name == QLatin1String("ButtonUI_AddUWP")) {
    OpenUwpHelp();
  } else if (name == QLatin1String("ButtonUI_AppItem")) {
    // Set before OnOK, because receivers are told there and the message does not contain the path.
    m_ChosenPath = button->GetUserString(QStringLiteral("path"));
    OnOK();
  }
}

void ZAppListDlg::OnDoubleClicked(ZButton* button) {
  if (button && button->objectName() == QLatin1String("ButtonUI_AppItem"))
    SetChosenPath(button->GetUserString(QStringLiteral("path")));
}

void ZAppListDlg::Browse() {
  m_ChosenPath = m_Desktop.ChooseOpenFile(Translate(QStringLiteral("应用")), QStringLiteral("*"));
  // Runs whatever the chooser returned, so receivers must be ready for an empty path.
  OnOK();
}

void ZAppListDlg::OpenUwpHelp() {
  const QString language = GetLanguage();
  // Both Chinese variants lead to the Chinese page, every other language to the English one.
  const bool chinese = language == QLatin1String("CN") || language == QLatin1String("TCN");
  m_Desktop.OpenUrl(QUrl(QLatin1String(chinese ? kUwpHelpChinese : kUwpHelpEnglish)));
}

void ZAppListDlg::OnOK() {
  // The filter goes first, so that a mouse press handled while receivers run cannot enter OnOK
  // again from eventFilter.
  if (m_Filtering) {
    qApp->removeEventFilter(this);
    m_Filtering = false;
  }
  // Sent while the dialog is still visible; it hides only after the receivers return.
  DispatchCmdMsg(QLatin1String(msg::ZAppListDlg_OK), CmdMsgParam());
  hide();
}

void ZAppListDlg::OnCmdMsg(QString name, const CmdMsgParam&) {
  if (name == QLatin1String(msg::DevDisConnected) || name == QLatin1String(msg::UpDateDevList)) {
    // The device situation changed, so the dialog goes away without reporting a choice.
    hide();
  } else if (name == QLatin1String(msg::MsgType_Exit)) {
    ICmdMsgHandler::Unregister(this);
    close();
  }
}

// Sees the events of the whole application while installed, and passes them on untouched when the
// dialog is hidden.
bool ZAppListDlg::eventFilter(QObject* watched, QEvent* e) {
  if (!isVisible()) return ZControlUI::eventFilter(watched, e);
  auto* mouse = dynamic_cast<QMouseEvent*>(e);
  ZScrollBarUI* bar = m_ListBox ? m_ListBox->vScrollBar : nullptr;
  if (e->type() == QEvent::MouseButtonPress && mouse) {
    // Mapped from the global position, because the event's own coordinates belong to whichever
    // object is being watched.
    const QPoint local = mapFromGlobal(mouse->globalPos());
    if (!rect().contains(local)) {
      // A press outside counts as leaving without a pick. Returning false lets the press still
      // reach the widget it was meant for.
      OnOK();
      return false;
    }
    if (bar) {
      QWidget* under = childAt(local);
      ZControlUI* control = ControlFromWidget(under);
      // Dragging starts on plain areas of the dialog; buttons and the scroll bar keep the press
      // for themselves.
      if (control && control->GetClassName() != QLatin1String("ZScrollBarUI") &&
          control->GetClassName() != QLatin1String("ZButton"))
        bar->BeginDrag(mouse);
    }
  } else if (e->type() == QEvent::MouseButtonRelease && bar) {
    // Ends the drag wherever the button is released, outside the dialog too.
    bar->EndDrag();
  } else if (e->type() == QEvent::MouseMove && mouse && bar) {
    bar->DragTo(mouse);
  }
  return ZControlUI::eventFilter(watched, e);
}

}  // namespace penpanel
