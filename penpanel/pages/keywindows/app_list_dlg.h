#pragma once
// ZAppListDlg: the pop-up with which the user picks a program for a new
// per-application configuration: the user's running programs, a file dialog
// for any other, and a help link. A choice is announced at once on the bus
// as "ZAppListDlg_OK"; the opener reads the chosen path.

#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/base/sys_process.h"
#include "penpanel/widgets/control_ui.h"
#include "penpanel/widgets/desktop.h"

#include <QIcon>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace penpanel {

class ZButton;
class ZVBoxUI;

inline constexpr int kAppListWidth = 370;
inline constexpr int kAppListHeight = 578;
inline constexpr QRgb kAppLinkColor = 0xFF04B6C6;
inline constexpr QRgb kAppLinkHotColor = 0xFF007684;
inline constexpr QRgb kAppItemHotColor = 0xFF04B0C6;

// Where the running programs come from.
class IProcessSource {
 public:
  virtual ~IProcessSource() = default;
  // The processes of this desktop user (id and executable name).
  virtual void GetProcessList(std::vector<ProcessRecord>& out) = 0;
  // The executable's path; empty when it cannot be read (kernel threads).
  virtual QString GetProcessPath(uint32_t pid) = 0;
  // The icon the program is listed with; a null icon leaves it out.
  virtual QIcon IconOf(const QString& path) = 0;
};

// The user's own processes through the platform's process list; listed are
// those with a file icon, and the special applications.
class UserProcessSource : public IProcessSource {
 public:
  void GetProcessList(std::vector<ProcessRecord>& out) override;
  QString GetProcessPath(uint32_t pid) override;
  QIcon IconOf(const QString& path) override;
};

// The user's processes that own a window on the desktop (the window
// manager's client list), each with the icon of its desktop entry, else its
// file icon, else the icon for unknown programs. Where the desktop lists no
// windows, the user's processes.
class WindowProcessSource : public UserProcessSource {
 public:
  void GetProcessList(std::vector<ProcessRecord>& out) override;
  QIcon IconOf(const QString& path) override;
};

// The source of the desktop the process runs on: the simulated desktop lists
// the user's processes, the real one the programs with a window.
std::unique_ptr<IProcessSource> MakeProcessSource();

// The paths to list: readable executables outside `ownDir` ("/" separated),
// each once, in ascending case-sensitive order.
QStringList CollectProgramPaths(IProcessSource& source, const QString& ownDir);
// An entry's text: the file name with every ".exe" and ".EXE" removed.
QString AppItemText(const QString& path);

class ZAppListDlg : public ZControlUI, public ICmdMsgHandler {
  Q_OBJECT
 public:
  // The one picker, made on the first call; `desktop` answers its "other
  // program" link and opens its help page; `owner` (the application's main
  // window) is the frame it is placed in.
  static ZAppListDlg* GetInstance(IDesktop& desktop, QWidget& owner, QWidget* parent);
  ~ZAppListDlg() override;

  void ShowDlg();
  QString GetChosenPath() const { return m_ChosenPath; }
  void SetChosenPath(const QString& path) { m_ChosenPath = path; }
  void OnCmdMsg(QString name, const CmdMsgParam& param) override;

  ZVBoxUI* ListBox() const { return m_ListBox; }

 public slots:
  void OnClicked(ZButton* button);
  void OnDoubleClicked(ZButton* button);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  ZAppListDlg(IDesktop& desktop, QWidget& owner, QWidget* parent);
  void BuildUI();
  ZControlUI* BuildTitle();
  ZVBoxUI* BuildList();
  ZControlUI* BuildBottomRow();
  ZButton* CreateLinkButton(const QString& name, const QString& text);
  ZButton* CreateAppItem(const QString& path, const QIcon& icon);
  void RefillList();
  void Browse();
  void OpenUwpHelp();
  void OnOK();

  IDesktop& m_Desktop;
  // Held weakly: the one picker of the process may outlive the window it was given.
  QPointer<QWidget> m_Owner;
  QString m_ChosenPath;
  ZVBoxUI* m_ListBox = nullptr;  // child
  std::unique_ptr<IProcessSource> m_Processes;
  bool m_Filtering = false;
};

}  // namespace penpanel
