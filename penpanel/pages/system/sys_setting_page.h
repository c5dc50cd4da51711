#pragma once
// ZSysSettingPage: the application's own settings and "about" page, floating
// over the main window's pages: version and update check, diagnosis tool,
// feedback mail, links, theme, language, the two global hot keys, data
// sharing, start at log-on and the hidden injection switch. Every change is
// stored at once. Building the page registers the hot keys.

#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/base/language.h"
#include "penpanel/driverlink/key_func.h"
#include "penpanel/widgets/control_ui.h"
#include "penpanel/widgets/desktop.h"

#include <QString>

#include <vector>

class QKeyEvent;

namespace penpanel {

class IAppNavigation;
class ZButton;
class ZCombUI;
class ZEditUI;
class ZHBoxUI;
class ZLabelUI;
class ZOptionUI;
class ZUser;
class ZVBoxUI;
struct OptionRow;
struct SkinRow;

using sLang = LanguageItem;

inline constexpr const char* kHotKeyConflictText = "热键冲突，请重新设定";
inline constexpr const char* kInjectRevealSequence = "CONTROLWBQKMZ";
inline constexpr int kKeySequenceLimit = 13;

// The hot-key capture's held modifiers and the key-sequence buffer: shared by
// both editors and kept for the life of the page.
struct HotKeyCaptureState {
  uint16_t held = 0;  // modifier mask
  QString sequence;
};

// One step of the key-sequence watch; true when the buffer then matches.
bool FeedKeySequence(QString& buffer, unsigned vk);

class ZSysSettingPage : public ZControlUI, public ICmdMsgHandler {
  Q_OBJECT
 public:
  // `app`: what the page asks of the application; `user`: the background worker (update
  // queries); `desktop` opens the page's links and the feedback mail.
  ZSysSettingPage(QWidget* parent, IAppNavigation& app, ZUser& user, IDesktop& desktop);
  ~ZSysSettingPage() override;

  void OnCmdMsg(QString name, const CmdMsgParam& param) override;
  void UpdatePage();
  void RefreshOptions();
  void ScrollToTop();
  static QString GetVersionText();

  void ApplyHotKey(uint16_t modifiers, int key, ZEditUI* edit);
  void OnHotKeyEditKey(QKeyEvent* e, ZEditUI* edit);
  void ShowHotKeyText(const sKeyFunc& rec, ZEditUI* edit);
  int64_t RequesterId() const { return reinterpret_cast<int64_t>(this); }

 public slots:
  void OnSelectChanged(ZOptionUI* option);
  void OnBtnClicked(ZButton* button);
  void OnItemSelected(ZCombUI* combo, int index);
  void InitComb_Language(ZCombUI* combo, std::vector<sLang>& languages);
  void OnOpenPencheck();
  void OnOpenProfeedback();
  void OnAdmin();
  void OnResetHotKey();
  void OnUpdateLog();
  void OnCheckUpdate();
  QString GetSysVersion();
  QString GetSysVersion_Win();
  void OnKeyDownEvent(QEvent* e);

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void InitUI();
  void AddHeader(ZHBoxUI* main);
  void AddContent(ZHBoxUI* main);
  void AddAboutSection();
  void AddSocialRow();
  void AddFeedbackSection();
  void AddThemeSection();
  void AddLanguageSection();
  void AddHotKeySection();
  void AddOptionSection();
  void AddLinkSection();
  void HideUntilNeeded();
  void ConnectButton(ZButton* button);
  ZHBoxUI* LabelledCheck(const OptionRow& row);
  ZOptionUI* Bind(const OptionRow& row, ZOptionUI* option);
  ZOptionUI* OptionOf(const OptionRow& row) const;
  ZLabelUI* RestartTip(const QString& name);
  void OnSkinSelected(int skin);
  void OpenUrl(const QString& url);

  IAppNavigation& m_App;
  ZUser& m_User;
  IDesktop& m_Desktop;
  ZCombUI* m_LangCombo = nullptr;  // children of the page
  ZVBoxUI* m_Content = nullptr;
  ZEditUI* m_ShowWndEdit = nullptr;
  ZEditUI* m_ChangeScrEdit = nullptr;
  // Every stored choice's control, in the order of its table.
  struct BoundOption {
    const OptionRow* row;
    ZOptionUI* option;
  };
  struct BoundSkin {
    const SkinRow* row;
    ZOptionUI* option;
  };
  std::vector<BoundOption> m_Options;
  std::vector<BoundSkin> m_Skins;
  sKeyFunc m_HotKey;
  HotKeyCaptureState m_Capture;
  bool m_Dragging = false;
};

}  // namespace penpanel
