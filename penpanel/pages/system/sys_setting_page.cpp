/*
 * Builds the application settings page as one scrolling column and ties its controls to stored
 * settings. Options and skins are kept next to the row records they show, so a change finds its
 * row and stores the value through it. A bus message makes UpdatePage reload the controls, mostly
 * without reporting a change, so that a refresh doesn't write settings back. Buttons are told
 * apart by object name, and answers to an update query by the sender ID. While the page is visible
 * it filters the whole application's events, for hot-key capture and for dragging the content.
 */
#include "penpanel/pages/system/sys_setting_page.h"

#include "foundation/json_helpers.h"
#include "penpanel/base/app_cfg_access.h"
#include "penpanel/base/app_dirs.h"
#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/color_table.h"
#include "penpanel/base/path_util.h"
#include "penpanel/model/settings.h"
#include "penpanel/base/small_helpers.h"
#include "penpanel/base/sys_process.h"
#include "penpanel/base/sys_services.h"
#include "penpanel/model/current_device.h"
#include "penpanel/model/device_desc.h"
#include "penpanel/driverlink/key_name_table.h"
#include "penpanel/driverlink/setting_cmds.h"
#include "penpanel/driverlink/user_worker.h"
#include "penpanel/net/requested_downloads.h"
#include "penpanel/pages/system/app_navigation.h"
#include "penpanel/pages/system/sys_setting_links.h"
#include "penpanel/pages/system/sys_setting_rows.h"
#include "penpanel/shell/hot_key.h"
#include "penpanel/shell/input_hook.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/comb_ui.h"
#include "penpanel/widgets/list_ui.h"
#include "penpanel/widgets/edit_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/msg_dlg.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/paint_helpers.h"
#include "penpanel/widgets/popup_window.h"
#include "penpanel/widgets/scroll_bar_ui.h"
#include "penpanel/widgets/skin_lookup.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSysInfo>
#include <QUrl>
#include <QVBoxLayout>

namespace penpanel {
namespace fj = foundation::json;
namespace {

constexpr int kHeaderWidth = 273;
constexpr int kContentRightInset = 120;
constexpr int kTitleFont = 29;      // bold 20 px
constexpr int kSectionFont = 25;    // bold 16 px
constexpr int kTextFont = 2;        // 14 px
constexpr int kSmallFont = 0;       // 12 px
constexpr int kRowHeight = 48;
constexpr int kLineHeight = 30;
constexpr int kCheckWidth = 36;
constexpr int kCheckHeight = 20;
constexpr int kEditWidth = 220;
constexpr int kSkinOptionWidth = 164;
constexpr int kSkinOptionHeight = 120;
constexpr int kComboWidth = 300;
constexpr int kLangListMaxHeight = 300;
constexpr int kLangItemHeight = 28;
constexpr int kLangRowHeight = 41;

// fromRgba keeps the alpha channel, which the QColor constructor taking a QRgb would drop.
QColor Named(const char* name) { return QColor::fromRgba(GetColor(name)); }

// Translates the text itself, so callers pass the untranslated text. Text wider than the label is
// elided.
ZLabelUI* Label(const QString& name, const QString& text, int font, int width = 0, int height = kLineHeight) {
  ZLabelUI* label = CreateLabel(name, Translate(text), GetColor("Text"), font, width, height);
  label->textColor = Named("Text");
  label->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label->elide = true;
  return label;
}

// Measures the translated text, since its width differs by language. The 4 spare pixels keep a
// label of this width from being elided.
int TextWidth(const QString& text, int font) { return GetTextSize(Translate(text), *GetFont(font)).width() + 4; }

ZLabelUI* FittedLabel(const QString& name, const QString& text, int font) {
  return Label(name, text, font, TextWidth(text, font));
}

}  // namespace

ZSysSettingPage::ZSysSettingPage(QWidget* parent, IAppNavigation& app, ZUser& user, IDesktop& desktop)
    : ZControlUI(parent), m_App(app), m_User(user), m_Desktop(desktop) {
  setObjectName(QStringLiteral("ZSysSettingPage"));
  SetBkColor(Named("SettingPageBK"));
  // The sections use m_App while they are built, so the references have to be set before this
  // call, as the initialiser list does.
  InitUI();
  SetUpPopup(this, PopupKind::kTranslucentPage);
  // Lets a click on the page give it the keyboard focus, so that key presses for the hidden
  // sequence can reach event().
  setFocusPolicy(Qt::ClickFocus);
}

ZSysSettingPage::~ZSysSettingPage() {
  // m_Dragging says that the application-wide event filter is installed, not that a drag is going
  // on. A page destroyed while shown must take the filter off here.
  if (m_Dragging) qApp->removeEventFilter(this);
}

// ---- layout ------------------------------------------------------------------------------------

namespace {

ZOptionUI* CheckBox(const QString& name) {
  ZOptionUI* box = CreateOption(name, QString(), Qt::transparent, 0, kCheckWidth, kCheckHeight, QString());
  box->SetNormalImage(LoadSkinImage(QStringLiteral("check_normal.png")));
  box->SetSelectedImage(LoadSkinImage(QStringLiteral("check_selected.png")));
  box->SetHotImage(LoadSkinImage(QStringLiteral("check_hot.png")));
  box->SetSelectedHotImage(LoadSkinImage(QStringLiteral("check_selectedhot.png")));
  // Centres the box in its line: (30 - 20) / 2 = 5 pixels above it.
  box->margin.top = (kLineHeight - kCheckHeight) / 2;
  return box;
}

ZButton* LinkButton(const QString& name, const QString& text) {
  const QString shown = Translate(text);
  // TextWidth gets the untranslated text because it translates on its own; passing the shown
  // caption would translate it twice. The button ends up 10 pixels wider than its text.
  ZButton* button = CreateButton(name, shown, 0xFF04B6C6, kTextFont, TextWidth(text, kTextFont) + 6, kLineHeight);
  button->textColor = QColor::fromRgba(0xFF04B6C6);
  button->hotTextColor = QColor::fromRgba(0xFF007684);
  button->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return button;
}

ZHBoxUI* Row(int height) {
  auto* row = new ZHBoxUI();
  row->setFixedHeight(height);
  return row;
}

ZButton* PictureButton(const QString& name, const QString& normal, const QString& hot) {
  ZButton* button = CreateImageButton(name, LoadSkinImage(normal), 40, 40);
  button->SetHotImage(LoadSkinImage(hot));
  return button;
}

}  // namespace

// AddContent has to come before the sections, which all add to m_Content, and the calls after it
// set the order on the page. HideUntilNeeded is last because it looks the finished controls up by
// name. Building the page also registers the two global hot keys.
void ZSysSettingPage::InitUI() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 0, 5, 5);
  auto* main = new ZHBoxUI();
  main->SetPadding(10, 0, 0, 0);
  layout->addWidget(main);
  AddHeader(main);
  AddContent(main);
  AddAboutSection();
  AddSocialRow();
  AddFeedbackSection();
  AddThemeSection();
  AddLanguageSection();
  AddHotKeySection();
  AddOptionSection();
  AddLinkSection();
  HideUntilNeeded();
}

ZOptionUI* ZSysSettingPage::Bind(const OptionRow& row, ZOptionUI* option) {
  connect(option, &ZOptionUI::SelectChanged, this, &ZSysSettingPage::OnSelectChanged);
  // Keeps the row's address, so a row must outlive the page. The address is also its identity in
  // OptionOf.
  m_Options.push_back({&row, option});
  return option;
}

// Compares addresses, not contents: pass the row object given to Bind, not a copy. Returns null
// for a row that was never bound.
ZOptionUI* ZSysSettingPage::OptionOf(const OptionRow& row) const {
  for (const BoundOption& bound : m_Options)
    if (bound.row == &row) return bound.option;
  return nullptr;
}

// All these buttons share one slot that goes by the object name, so a new button needs its own
// name and a branch in OnBtnClicked.
void ZSysSettingPage::ConnectButton(ZButton* button) {
  connect(button, &ZButton::Clicked, this, &ZSysSettingPage::OnBtnClicked);
}

ZHBoxUI* ZSysSettingPage::LabelledCheck(const OptionRow& option) {
  ZHBoxUI* row = Row(kLineHeight);
  row->Add(FittedLabel(QString(), QString::fromUtf8(option.text), kTextFont));
  row->AddSpace(20);
  // The box starts without its stored value; RefreshOptions sets that later, without storing it
  // again.
  row->Add(Bind(option, CheckBox(QLatin1String(option.name))));
  row->AddStretch();
  return row;
}

// A "restart to apply" tip, hidden until its choice changes.
ZLabelUI* ZSysSettingPage::RestartTip(const QString& name) {
  // The brackets stay outside the translated text, so the translation table needs only the words.
  const QString restartTip = QStringLiteral("(") + Translate(QStringLiteral("重启软件后生效")) + QStringLiteral(")");
  ZLabelUI* tip = CreateLabel(name, restartTip, GetColor("TipText"), kSmallFont, 0, kLineHeight);
  tip->textColor = Named("TipText");
  tip->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  tip->setToolTip(restartTip);
  tip->setVisible(false);
  return tip;
}

void ZSysSettingPage::AddHeader(ZHBoxUI* main) {
  auto* header = new ZVBoxUI();
  header->setFixedWidth(kHeaderWidth);
  ZHBoxUI* headRow = Row(44);
  ZButton* back = CreateButton(QStringLiteral("ZSysSettingPage_ZButtonUI_BackUp"), QString(), 0, kTextFont, 32, 32);
  back->SetNormalImageAttr(GetSkinImage(QStringLiteral("toFirstPage.png")), QStringLiteral("dest='8,4,24,28'"));
  back->SetHotBkImage(LoadSkinImage(QStringLiteral("Rect2.png")));
  back->setToolTip(Translate(QStringLiteral("返回")));
  back->margin.top = 6;
  // Connected by name because DialogOwner returns a plain QWidget, which has no such slot at
  // compile time. Renaming the slot in the owner still compiles and only gives a warning at run
  // time.
  connect(back, SIGNAL(Clicked(ZButton*)), m_App.DialogOwner(), SLOT(OnBtnClicked(ZButton*)));
  headRow->Add(back);
  headRow->AddSpace(12);
  headRow->Add(Label(QStringLiteral("ZSysSettingPage_Title"), QStringLiteral("应用设置"), kTitleFont, 0, 44));
  header->Add(headRow);
  // The stretch takes up the remaining height and keeps the title row at the top.
  header->AddStretch();
  main->Add(header);

}

void ZSysSettingPage::AddContent(ZHBoxUI* main) {
  m_Content = new ZVBoxUI();
  m_Content->setObjectName(QStringLiteral("ZSysSettingPage_ZVBoxUI_Content"));
  m_Content->SetPadding(0, 0, kContentRightInset, 0);
  // The scroll bar made for this box is also the one eventFilter drives when the content is
  // dragged.
  m_Content->SetVScrollEnable(true, false);
  main->Add(m_Content);

}

void ZSysSettingPage::AddAboutSection() {
  m_Content->AddSpace(20);
  ZHBoxUI* about = Row(kLineHeight);
  about->Add(FittedLabel(QString(), QStringLiteral("关于 Norvi Tablet"), kSectionFont));
  about->AddSpace(12);
  about->Add(Label(QStringLiteral("ZSysSettingPage_Declaration"), GetDeclaration(), kSmallFont));
  m_Content->Add(about);
  m_Content->Add(LabelledCheck(kAutoUpdateRow));
  ZHBoxUI* version = Row(kLineHeight);
  // Left empty here; UpdatePage finds the label by its name and fills in the version.
  ZLabelUI* versionLabel = Label(QStringLiteral("ZSysSettingPage_ZLableUI_AppVersion"), QString(), kTextFont, 200);
  version->Add(versionLabel);
  ZButton* updateLog = LinkButton(QStringLiteral("ZSysSettingPage_ZButtonUI_UpdateLog"), QStringLiteral("更新日志"));
  ConnectButton(updateLog);
  version->Add(updateLog);
  version->AddStretch();
  m_Content->Add(version);
  ZHBoxUI* status = Row(kLineHeight);
  // Stays empty until the answer to an update query arrives in OnCmdMsg, which looks for this
  // exact name.
  status->Add(Label(QStringLiteral("ZSysSettingPage_ZLableUI_VersionStatu"), QString(), kTextFont, 200));
  ZButton* check = LinkButton(QStringLiteral("ZSysSettingPage_ZButtonUI_CheckUpdate"), QStringLiteral("检查更新"));
  ConnectButton(check);
  status->Add(check);
  auto* dot = new ZControlUI();
  // The dot is found by this name when ShowAppNeedUpdateDot arrives, which is what makes it
  // visible.
  dot->setObjectName(QStringLiteral("ZSysSettingPage_ZControlUI_RedDot"));
  dot->setFixedSize(13, 18);
  dot->SetNormalImageAttr(GetSkinImage(QStringLiteral("redDot.png")), QStringLiteral("dest='4,5,12,13'"));
  dot->setVisible(false);
  status->Add(dot);
  status->AddStretch();
  m_Content->Add(status);
  ZHBoxUI* pencheck = Row(kLineHeight);
  ZButton* pencheckButton = LinkButton(QStringLiteral("ZSysSettingPage_ZButtonUI_Pencheck"), QStringLiteral("启动诊断程序"));
  ConnectButton(pencheckButton);
  pencheck->Add(pencheckButton);
  pencheck->AddStretch();
  m_Content->Add(pencheck);

}

void ZSysSettingPage::AddSocialRow() {
  m_Content->AddSpace(13);
  ZHBoxUI* social = Row(40);
  // The two buttons exist only for "CN". "TCN" doesn't get them, although OnBtnClicked treats both
  // alike when it picks an address.
  if (GetLanguage() == QLatin1String("CN")) {
    ZButton* bilibili = PictureButton(QStringLiteral("ZSysSettingPage_ZButtonUI_Bilibili"), QStringLiteral("bilibili_normal.png"),
                                      QStringLiteral("bilibili_hot.png"));
    ConnectButton(bilibili);
    social->Add(bilibili);
    social->AddSpace(40)->setObjectName(QStringLiteral("ZSysSettingPage_Space_Weibo"));
    ZButton* weibo = PictureButton(QStringLiteral("ZSysSettingPage_ZButtonUI_Weibo"), QStringLiteral("weibo_noraml.png"),
                                   QStringLiteral("weibo_hot.png"));
    ConnectButton(weibo);
    social->Add(weibo);
    social->AddSpace(40);
  }
  ZButton* home = PictureButton(QStringLiteral("ZSysSettingPage_ZButtonUI_NorviMail"), QStringLiteral("norviMail_normal.png"),
                                QStringLiteral("norviMail_hot.png.png"));
  ConnectButton(home);
  social->Add(home);
  social->AddStretch();
  m_Content->Add(social);

}

void ZSysSettingPage::AddFeedbackSection() {
  m_Content->AddSpace(40);
  m_Content->Add(Label(QString(), QStringLiteral("反馈"), kSectionFont));
  ZHBoxUI* feedback = Row(kLineHeight);
  feedback->Add(FittedLabel(QString(), QStringLiteral("提出改进意见和错误报告"), kTextFont));
  feedback->AddSpace(12);
  ZButton* feedbackButton = LinkButton(QStringLiteral("ZSysSettingPage_ZButtonUI_Profeedback"), QStringLiteral("问题反馈"));
  ConnectButton(feedbackButton);
  feedback->Add(feedbackButton);
  feedback->AddStretch();
  m_Content->Add(feedback);

}

void ZSysSettingPage::AddThemeSection() {
  m_Content->AddSpace(40);
  ZHBoxUI* theme = Row(kLineHeight);
  theme->Add(FittedLabel(QString(), QStringLiteral("主题"), kSectionFont));
  theme->AddSpace(8);
  theme->Add(RestartTip(QStringLiteral("ZSysSettingPage_ZLableUI_SkinTip")));
  m_Content->Add(theme);
  m_Content->AddSpace(8);
  ZHBoxUI* skins = Row(kSkinOptionHeight);
  for (const SkinRow& skin : SkinRows()) {
    // The list of skins doubles as the test for "not the first", so gaps come only between the
    // pictures. This needs m_Skins to be empty when the section is built.
    if (!m_Skins.empty()) skins->AddSpace(40);
    ZOptionUI* o = CreateOption(QLatin1String(skin.name), Translate(QString::fromUtf8(skin.text)), Named("Text"),
                                kTextFont, kSkinOptionWidth, kSkinOptionHeight, QStringLiteral("Group_Skin"));
    // The picture takes 92 of the 120 pixels in height, which leaves 28 below it for the
    // bottom-aligned caption.
    o->SetNormalImageAttr(GetSkinImage(QLatin1String(skin.picture)), QStringLiteral("dest='0,0,164,92'"));
    o->textOption.setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    o->borderWidth = {2, 2, 2, 2};
    o->selectedBorderColor = Named("Color_Norvi");
    o->radiusX = o->radiusY = 6;
    // Connected here and not through Bind, because skins are kept in m_Skins and take a different
    // path in OnSelectChanged.
    connect(o, &ZOptionUI::SelectChanged, this, &ZSysSettingPage::OnSelectChanged);
    m_Skins.push_back({&skin, o});
    skins->Add(o);
  }
  skins->AddStretch();
  m_Content->Add(skins);

}

void ZSysSettingPage::AddLanguageSection() {
  m_Content->AddSpace(40);
  ZHBoxUI* language = Row(kLineHeight);
  language->Add(FittedLabel(QString(), QStringLiteral("语言"), kSectionFont));
  language->AddSpace(8);
  language->Add(RestartTip(QStringLiteral("ZSysSettingPage_ZLableUI_LangTip")));
  m_Content->Add(language);
  m_Content->AddSpace(8);
  ZHBoxUI* comboRow = Row(kRowHeight);
  // The drop-down is hosted by the main window and not by this page, so the scrolling content
  // doesn't cut it off.
  m_LangCombo = new ZCombUI(*m_App.DialogOwner());
  m_LangCombo->setObjectName(QStringLiteral("ZSysSettingPage_ZCombUI_Language"));
  m_LangCombo->setFixedSize(kComboWidth, kRowHeight);
  // Stands only until UpdatePage fills the list and selects an entry.
  m_LangCombo->SetText(QStringLiteral("简体中文"));
  m_LangCombo->textColor = Named("Text");
  m_LangCombo->fontIndex = kTextFont;
  // The 40 pixels on the right keep the text clear of the arrow, whose dest below reaches 34
  // pixels in from that edge.
  m_LangCombo->textPadding = {14, 0, 40, 0};
  m_LangCombo->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  m_LangCombo->SetBkColor(Named("ParagraphBK"));
  m_LangCombo->hotBkColor = Named("Comb_HotBK");
  m_LangCombo->radiusX = m_LangCombo->radiusY = 6;
  m_LangCombo->SetNormalImageAttr(GetSkinImage(QStringLiteral("comb_down.png")), QStringLiteral("dest='-34,12,-10,36'"));
  m_LangCombo->SetHotImageAttr(GetSkinImage(QStringLiteral("combhot_down.png")), QStringLiteral("dest='-34,12,-10,36'"));
  m_LangCombo->SetCheckedImageAttr(GetSkinImage(QStringLiteral("comb_up.png")), QStringLiteral("dest='-34,12,-10,36'"));
  m_LangCombo->SetCheckedHotImageAttr(GetSkinImage(QStringLiteral("combhot_up.png")), QStringLiteral("dest='-34,12,-10,36'"));
  if (ZListUI* list = m_LangCombo->GetList()) {
    list->dropMaxHeight = kLangListMaxHeight;
    list->SetPadding(5, 5, 5, 5);
    list->borderWidth = {1, 1, 1, 1};
    list->borderColor = Named("Comb_ListBD");
    list->SetBkColor(Named("Comb_ListBK"));
  }
  connect(m_LangCombo, &ZCombUI::ItemSelected, this, &ZSysSettingPage::OnItemSelected);
  comboRow->Add(m_LangCombo);
  comboRow->AddStretch();
  m_Content->Add(comboRow);

}

void ZSysSettingPage::AddHotKeySection() {
  m_Content->AddSpace(40);
  m_Content->Add(Label(QString(), QStringLiteral("软件热键"), kSectionFont));
  ZHBoxUI* captions = Row(kLineHeight);
  captions->Add(Label(QString(), QStringLiteral("打开驱动界面"), kTextFont, kEditWidth));
  captions->AddSpace(20);
  captions->Add(Label(QString(), QStringLiteral("切换映射屏幕"), kTextFont, kEditWidth));
  captions->AddStretch();
  m_Content->Add(captions);
  ZHBoxUI* edits = Row(kRowHeight);
  // Makes an editor that shows key combinations instead of taking text. Both hot keys use it, so
  // they behave alike.
  const auto hotKeyEdit = [&](const QString& name) {
    ZEditUI* edit = CreateEdit(name, GetColor("Text"), kTextFont, kEditWidth, kRowHeight);
    edit->SetTextColor(Named("Text"));
    edit->SetBkColor(Named("ParagraphBK"));
    edit->SetTextPadding(10, 5, 5, 5);
    // With an input method active, keys could arrive as composed text and not as the key events
    // the capture needs.
    edit->SetImeEnabled(false);
    edit->GetEditor()->setAlignment(Qt::AlignCenter);
    // The filter takes every key event of the line edit, so typed letters never enter it and only
    // ApplyHotKey changes its text.
    edit->GetEditor()->installEventFilter(this);
    return edit;
  };
  // The member must be set before ApplyHotKey runs below: that method compares the editor with
  // m_ShowWndEdit, and with the member still null this key would be registered and stored as the
  // screen switch.
  m_ShowWndEdit = hotKeyEdit(QStringLiteral("ZSysSettingPage_ZEditUI_ShowDriver"));
  {
    bool shift = false, ctrl = false, alt = false, win = false;
    int key = 0;
    GetShowWndHotKey(shift, ctrl, alt, win, key);
    // Registers the stored key at start and shows it, or shows the conflict text when another
    // program already holds it.
    ApplyHotKey(ModifierMaskOf(shift, ctrl, alt, win), key, m_ShowWndEdit);
  }
  edits->Add(m_ShowWndEdit);
  edits->AddSpace(20);
  m_ChangeScrEdit = hotKeyEdit(QStringLiteral("ZSysSettingPage_ZEditUI_ChangeScr"));
  {
    bool shift = false, ctrl = false, alt = false, win = false;
    int key = 0;
    // Fills the flags and the key by reference, as the getter for the first editor does.
    GetChangeScrHotKey(shift, ctrl, alt, win, key);
    ApplyHotKey(ModifierMaskOf(shift, ctrl, alt, win), key, m_ChangeScrEdit);
  }
  edits->Add(m_ChangeScrEdit);
  edits->AddStretch();
  m_Content->Add(edits);
  m_Content->AddSpace(24);
  ZHBoxUI* resetRow = Row(kRowHeight);
  const QString resetText = Translate(QStringLiteral("重置默认值"));
  // The caption is already translated, while TextWidth takes the source text and adds its own 4
  // pixels to the 40 of side space.
  ZButton* reset = CreateButton(QStringLiteral("ZSysSettingPage_ZButtonUI_ResetHotKey"), resetText, GetColor("Text"), kTextFont,
                                TextWidth(QStringLiteral("重置默认值"), kTextFont) + 40, kRowHeight);
  reset->textColor = Named("Text");
  reset->SetBkColor(Named("Btn_BK"));
  reset->hotBkColor = Named("Btn_HotBK");
  reset->borderWidth = {1, 1, 1, 1};
  reset->borderColor = Named("Btn_BD");
  reset->hotBorderColor = Named("Btn_HotBD");
  reset->radiusX = reset->radiusY = 6;
  ConnectButton(reset);
  resetRow->Add(reset);
  resetRow->AddStretch();
  m_Content->Add(resetRow);

}

void ZSysSettingPage::AddOptionSection() {
  m_Content->AddSpace(40);
  m_Content->Add(LabelledCheck(kShareDataRow));
  ZLabelUI* explain = Label(QString(), QStringLiteral("自动发送诊断和使用数据，以帮助我们改善产品和使用服务"), kSmallFont);
  explain->textColor = Named("TipText");
  m_Content->Add(explain);
  m_Content->AddSpace(8);
  m_Content->Add(LabelledCheck(kStartUpRow));
  m_Content->AddSpace(8);
  // The button has this row to itself, because RefreshOptions hides the row together with the
  // button.
  ZHBoxUI* adminRow = Row(kRowHeight);
  ZButton* admin = CreateButton(QStringLiteral("ZSysSettingPage_ZButtonUI_Admin"), Translate(QStringLiteral("管理员权限")),
                                GetColor("Text"), kTextFont, 274, kRowHeight);
  admin->textColor = Named("Text");
  admin->SetBkColor(Named("Btn_BK"));
  admin->hotBkColor = Named("Btn_HotBK");
  admin->borderWidth = {1, 1, 1, 1};
  admin->borderColor = Named("Btn_BD");
  admin->radiusX = admin->radiusY = 6;
  ConnectButton(admin);
  adminRow->Add(admin);
  adminRow->AddStretch();
  m_Content->Add(adminRow);
  m_Content->AddSpace(8);
  // Bound like the other options but built without LabelledCheck: the caption is part of the
  // option itself, so hiding one control hides everything.
  ZOptionUI* inject = Bind(kInjectRow, CreateOption(QLatin1String(kInjectRow.name),
                                                    Translate(QString::fromUtf8(kInjectRow.text)), Named("Text"),
                                                    kSmallFont, 120, 20, QString()));
  inject->SetNormalImageAttr(GetSkinImage(QStringLiteral("check_normal.png")), QStringLiteral("dest='0,0,36,20'"));
  inject->SetSelectedImageAttr(GetSkinImage(QStringLiteral("check_selected.png")), QStringLiteral("dest='0,0,36,20'"));
  // The switch picture is 36 pixels wide, so the caption starts 8 pixels after it.
  inject->textPadding = {44, 0, 0, 0};
  inject->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Comes into view only when the key sequence is typed, or in RefreshOptions when an earlier run
  // left it revealed.
  inject->setVisible(false);
  m_Content->Add(inject);

}

void ZSysSettingPage::AddLinkSection() {
  m_Content->AddSpace(40);
  struct Link {
    const char* name;
    const char* text;
    int spaceAfter;
  };
  // The names must match the branches in OnBtnClicked, which choose the address by them.
  static const Link kLinks[] = {{"ZSysSettingPage_ZButtonUI_Privacy", "了解我们的隐私政策", 5},
                                {"ZSysSettingPage_ZButtonUI_Permit", "最终用户许可协议", 27}};
  for (const Link& l : kLinks) {
    ZHBoxUI* row = Row(kLineHeight);
    const QString shown = QStringLiteral("《") + Translate(QString::fromUtf8(l.text)) + QStringLiteral("》");
    // Measured directly and not with TextWidth, which would try to translate the text with its
    // brackets.
    ZButton* link = CreateButton(QLatin1String(l.name), shown, 0xFF04B6C6, kTextFont,
                                 GetTextSize(shown, *GetFont(kTextFont)).width() + 6, kLineHeight);
    link->textColor = QColor::fromRgba(0xFF04B6C6);
    link->hotTextColor = QColor::fromRgba(0xFF007684);
    ConnectButton(link);
    row->Add(link);
    row->AddStretch();
    m_Content->Add(row);
    m_Content->AddSpace(l.spaceAfter);
  }
}

void ZSysSettingPage::HideUntilNeeded() {
  // The names are repeated from the sections above; one that no longer matches is skipped without
  // a message, so rename in both places.
  for (const char* name : {"ZSysSettingPage_ZLableUI_SkinTip", "ZSysSettingPage_ZLableUI_LangTip",
                           "ZSysSettingPage_ZControlUI_RedDot", kInjectRow.name})
    if (auto* control = findChild<ZControlUI*>(QLatin1String(name))) control->setVisible(false);
}

// ---- refresh -----------------------------------------------------------------------------------

void ZSysSettingPage::ScrollToTop() { m_Content->SetVScrollPos(0); }

QString ZSysSettingPage::GetVersionText() { return GetRegDisplayVersion(); }

void ZSysSettingPage::UpdatePage() {
  DeviceInfo device;
  // The device in use decides which languages are offered, so this has to be read again at every
  // refresh.
  GetCurrentDeviceInfo(device);
  const int mask = GetDevLangs(device.modelCode);
  // The mask has one bit for each language. A mask of 4 has one bit set, so that language is
  // applied at once; a mask of 6 has two, and the choice stays with the user. It runs before the
  // list is filled because the list marks the current language.
  if (CountSetBits(static_cast<uint32_t>(mask)) == 1) SetLanguageByType(mask);
  std::vector<sLang> languages;
  GetSupportedLanguages(mask, languages);
  InitComb_Language(m_LangCombo, languages);
  RefreshOptions();
  if (auto* label = findChild<ZLabelUI*>(QStringLiteral("ZSysSettingPage_ZLableUI_AppVersion")))
    label->SetText(Translate(QStringLiteral("当前版本")) + QStringLiteral(":") + GetVersionText());
}

void ZSysSettingPage::InitComb_Language(ZCombUI* combo, std::vector<sLang>& languages) {
  if (!combo) return;
  // The page can be refreshed many times, and without this each refresh would add the languages
  // again.
  combo->RemoveAll();
  const QString running = GetLanguage().trimmed();
  int chosen = -1;
  for (size_t i = 0; i < languages.size(); ++i) {
    const sLang& lang = languages[i];
    ZOptionUI* entry = CreateOption(QStringLiteral("ZSysSettingPage_COptionUI_Langitem"), Translate(lang.displayName), Named("Text"),
                                    kTextFont, 0, kLangItemHeight, QStringLiteral("Group_Language"));
    entry->textPadding = {14, 0, 0, 0};
    entry->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    entry->hotBkColor = Named("CombItem_HotBK");
    // The caption is translated, so the language code travels with the entry; OnItemSelected reads
    // it from there to store the choice.
    entry->SetUserString(QStringLiteral("lang"), lang.name);
    combo->AddItem(entry, kLangRowHeight, true);
    // Only the first match is marked, even if a code appears twice. The comparison ignores case,
    // so "cn" and "CN" are the same language.
    if (chosen < 0 && lang.name.compare(running, Qt::CaseInsensitive) == 0) {
      entry->SetSelected(true, false);
      chosen = static_cast<int>(i);
    }
  }
  // When the running language isn't in the list, the first entry is shown instead; an empty list
  // selects nothing.
  if (!languages.empty()) combo->SetCurSel(chosen >= 0 ? chosen : 0, false);
}

void ZSysSettingPage::RefreshOptions() {
  // The data switch shows what governs the usage upload, on until the user turns it off;
  // "ShareAndCheckData" follows it.
  const bool feedback = IsEnableFeedback();
  // Done before the options are read below, and written only when the two differ.
  if (IsShareAndCheckData() != feedback) SetShareAndCheckData(feedback);
  // The inject row is left out because it has to report its value as a change, which happens
  // further down.
  for (const BoundOption& bound : m_Options)
    if (bound.row != &kInjectRow) bound.option->SetSelected(bound.row->get(), false);
  // Only the matching skin is selected; the others aren't cleared here.
  for (const BoundSkin& bound : m_Skins)
    if (IsStoredSkin(*bound.row)) bound.option->SetSelected(true, false);
  // The user's own autostart entry needs no rights, so the switch is always there to use.
  if (ZOptionUI* startUp = OptionOf(kStartUpRow)) startUp->setEnabled(true);
  // Offered only when it would change something and this desktop can do it.
  const bool offerAdmin = !IsRunAsAdmin() && m_App.CanRestartAsAdmin();
  if (auto* b = findChild<ZButton*>(QStringLiteral("ZSysSettingPage_ZButtonUI_Admin"))) {
    b->setVisible(offerAdmin);
    // Its row holds nothing else: without the button it would stand as an empty gap.
    for (QWidget* w = b->parentWidget(); w && w != m_Content; w = w->parentWidget()) {
      // Takes the nearest enclosing row and stops there. The loop's end at m_Content makes sure
      // that the whole page is never hidden by mistake.
      if (auto* row = dynamic_cast<ZHBoxUI*>(w)) {
        row->setVisible(offerAdmin);
        break;
      }
    }
  }
  if (ZOptionUI* inject = OptionOf(kInjectRow)) {
    // Both must hold: a switch revealed earlier stays hidden where injection isn't supported.
    const bool visible = IsInjectPointerSupported() && IsVisibleEnableInject();
    inject->setVisible(visible);
    // Shown, the switch takes the stored value as its own change, so the driver hears it (30 or 31).
    if (visible) inject->SetSelected(kInjectRow.get(), true);
  }
  // Last, because the changes in visibility above alter the heights in the column.
  m_Content->UpdateLayout();
}

// ---- controls ----------------------------------------------------------------------------------

void ZSysSettingPage::OnSelectChanged(ZOptionUI* option) {
  // Receives both checkboxes and skins. An option is in one of the two lists only, so just one of
  // the loops finds it.
  if (!option) return;
  const bool on = option->IsSelected();
  for (const BoundOption& bound : m_Options)
    if (bound.option == option) bound.row->set(on);
  // The skin that loses the selection can report a change too; only the one switched on is stored.
  for (const BoundSkin& bound : m_Skins)
    if (bound.option == option && on) OnSkinSelected(bound.row->skin);
}

void ZSysSettingPage::OnSkinSelected(int skin) {
  // Stored first, because the tip below compares the value read back with the skin this run
  // started with.
  SetSkin(skin);
  // Any value other than light counts as dark, so only light against dark matters: started with 0
  // and now 1 shows the tip, started with 1 and now 2 doesn't. Going back to the first choice
  // hides it again.
  if (auto* tip = findChild<ZLabelUI*>(QStringLiteral("ZSysSettingPage_ZLableUI_SkinTip")))
    tip->setVisible((GetSkin() != kSkinLight) != (m_App.StartedSkin() != kSkinLight));
  m_Content->UpdateLayout();
  update();
}

void ZSysSettingPage::OnItemSelected(ZCombUI* combo, int index) {
  if (combo != m_LangCombo) return;
  combo->ShowDropDown(false);
  auto* entry = qobject_cast<ZOptionUI*>(combo->GetItem(index));
  // The cast gives null when there is no option at this index; nothing is stored then.
  if (!entry) return;
  entry->SetSelected(true, false);
  // Stores the code attached by InitComb_Language. The running language stays as it is, which is
  // why the two are compared for the tip.
  SetSettingLanguage(entry->GetUserString(QStringLiteral("lang")));
  // Picking the running language again hides the tip, since there is nothing left to restart for.
  if (auto* tip = findChild<ZLabelUI*>(QStringLiteral("ZSysSettingPage_ZLableUI_LangTip")))
    tip->setVisible(GetLanguage().compare(GetSettingLanguage(), Qt::CaseInsensitive) != 0);
  m_Content->UpdateLayout();
}

void ZSysSettingPage::OnBtnClicked(ZButton* button) {
  if (!button) return;
  // The object name is the only key to the action; a button with an unknown name does nothing.
  const QString name = button->objectName();
  const QString language = GetLanguage();
  // Both Chinese languages open the regional privacy, licence and home addresses. The update log
  // has its own, narrower test in OnUpdateLog.
  const bool chineseRegion = language == QLatin1String("CN") || language == QLatin1String("TCN");
  if (name == QLatin1String("ZSysSettingPage_ZButtonUI_Pencheck")) {
    OnOpenPencheck();
  } else if (name == QLatin1String("ZSysSettingPage_ZButtonUI_Profeedback")) {
    OnOpenProfeedback();
  } else if (name == QLatin1String("ZSysSettingPage_ZButtonUI_Admin")) {
    OnAdmin();
  } else if (name == QLatin1String("ZSysSettingPage_ZButtonUI_Weibo")) {
    OpenUrl(QLatin1String(kMicroblogUrl));
  } else if (name == QLatin1String("ZSysSettingPage_ZButtonUI_Bilibili")) {
    OpenUrl(QLatin1String(kVideoSiteUrl));
  } else if (name == QLatin1String("ZSysSettingPage_ZButtonUI_Privacy")) {
    OpenUrl(QLatin1String(chineseRegion ? kPrivacyUrlCn : kPrivacyUrl));
  } else if (name == QLatin1String("ZSysSettingPage_ZButtonUI_Permit")) {
    OpenUrl(QLatin1String(chineseRegion ? kLicenceUrlCn : kLicenceUrl));
  } else if (name == QLatin1String("ZSysSettingPage_ZButtonUI_NorviMail")) {
    OpenUrl(QLatin1String(chineseRegion ? kHomeUrlCn : kHomeUrl));
  } else if (name == QLatin1String("ZSysSettingPage_ZButtonUI_UpdateLog")) {
    OnUpdateLog();
  } else if (name == QLatin1String("ZSysSettingPage_ZButtonUI_CheckUpdate")) {
    OnCheckUpdate();
  } else if (name == QLatin1String("ZSysSettingPage_ZButtonUI_ResetHotKey")) {
    OnResetHotKey();
  }
}

// TolerantMode repairs stray characters and leaves sequences that are already percent-encoded as
// they are, which the mail body relies on.
void ZSysSettingPage::OpenUrl(const QString& url) { m_Desktop.OpenUrl(QUrl(url, QUrl::TolerantMode)); }

void ZSysSettingPage::OnUpdateLog() {
  // Tests for "CN" only, so "TCN" gets the general address here.
  OpenUrl(QLatin1String(GetLanguage() == QLatin1String("CN") ? kUpdateLogUrlCn : kUpdateLogUrl));
}

// Returns at once. The answer comes back over the bus with this requester ID as its SenderID, and
// OnCmdMsg changes the status label only then.
void ZSysSettingPage::OnCheckUpdate() { m_User.PostUpdateQuery(RequesterId(), QString()); }

void ZSysSettingPage::OnOpenPencheck() {
  const QString path = GetAppDir() + QChar('/') + QLatin1String(kPencheckProgram);
  // Without the program next to this one the click does nothing. It is started detached, so it
  // keeps running when Penpanel ends, and it gets one empty argument.
  if (IsFileExist(path)) (void)StartDetached(path, QStringList{QString()});
}

QString ZSysSettingPage::GetSysVersion() { return GetSysVersion_Win(); }

QString ZSysSettingPage::GetSysVersion_Win() {
  // Gives product type, product version and kernel version joined by underscores. QSysInfo
  // supplies them on every platform Qt runs on, not just on Windows.
  return QSysInfo::productType() + QChar('_') + QSysInfo::productVersion() + QChar('_') + QSysInfo::kernelVersion();
}

void ZSysSettingPage::OnOpenProfeedback() {
  const DeviceInfo device = CurrentDevice();
  // The first entries are filled in from this machine and the device; the last two end after the
  // colon for the user to complete in the mail program.
  const QStringList lines = {
      Translate(QStringLiteral("以下信息将有助于我们分析和改善问题：")),
      Translate(QStringLiteral("操作系统版本：")) + GetSysVersion(),
      Translate(QStringLiteral("驱动软件版本：")) + GetVersionText(),
      Translate(QStringLiteral("设备型号：")) + device.rdCodeRaw,
      Translate(QStringLiteral("固件版本：")) + device.firmware,
      Translate(QStringLiteral("请描述你的问题：")),
      Translate(QStringLiteral("产品序列号：")),
  };
  QString body;
  // Each line ends with both an HTML break and a newline. FeedbackMailUrl encodes them along with
  // the rest, so the break arrives as %3Cbr%2F%3E%0A.
  for (const QString& line : lines) body += line + QStringLiteral("<br/>\n");
  OpenUrl(FeedbackMailUrl(body));
}

void ZSysSettingPage::OnAdmin() {
  m_App.RestartAsAdmin();
}

// ---- bus ---------------------------------------------------------------------------------------

void ZSysSettingPage::OnCmdMsg(QString name, const CmdMsgParam& param) {
  // Update answers go to everyone on the bus, so this compares their SenderID with the ID sent by
  // OnCheckUpdate. It is called only in the branches that carry such an answer.
  const auto ownAnswer = [&] { return fj::GetInt64(param.jsParam, "SenderID") == RequesterId(); };
  if (name == QLatin1String(msg::UpdateSysSettingPage)) {
    UpdatePage();
  } else if (name == QLatin1String(msg::AppNotNeedUpdate)) {
    if (!ownAnswer()) return;
    if (auto* label = findChild<ZLabelUI*>(QStringLiteral("ZSysSettingPage_ZLableUI_VersionStatu")))
      label->SetText(Translate(QStringLiteral("软件已是最新版本")));
  } else if (name == QLatin1String(msg::AppUpdateCheckFailed)) {
    if (!ownAnswer()) return;
    if (auto* label = findChild<ZLabelUI*>(QStringLiteral("ZSysSettingPage_ZLableUI_VersionStatu")))
      label->SetText(Translate(QStringLiteral("检查更新失败")));
  } else if (name == QLatin1String(msg::AppNeedUpdate)) {
    // A query started elsewhere must not open this page's dialog.
    if (!ownAnswer()) return;
    ZMsgDlg dlg(m_App.DialogOwner(), ZMsgDlg::kCancel | ZMsgDlg::kOK);
    dlg.title->SetText(QStringLiteral("有新版本可以更新"));
    dlg.text->SetText(QStringLiteral("是否更新版本？"));
    dlg.cancelButton->SetText(QStringLiteral("取消"));
    dlg.okButton->SetText(QStringLiteral("确定"));
    // DoModal runs its own event loop, so other messages can be handled while the question is
    // open. Any result other than 1 leaves without a download.
    if (dlg.DoModal() != 1) return;
    // Set before the download is requested, so the confirmation is already in place when the
    // request is handled.
    m_User.m_UpdateConfirmed = 1;
    RequestUpdateDownload(QString::fromStdString(fj::GetString(param.jsParam, "DownURL")));
  } else if (name == QLatin1String(msg::ShowAppNeedUpdateDot)) {
    // Needs no matching SenderID, so the dot appears whoever made the query. Nothing in this class
    // hides it again once it is shown.
    if (auto* dot = findChild<ZControlUI*>(QStringLiteral("ZSysSettingPage_ZControlUI_RedDot"))) {
      dot->setVisible(true);
      m_Content->UpdateLayout();
    }
  }
}

// ---- events ------------------------------------------------------------------------------------

bool ZSysSettingPage::event(QEvent* e) {
  // The key is only observed: the event still goes on to the base class below.
  if (e->type() == QEvent::KeyPress) OnKeyDownEvent(e);
  if (e->type() == QEvent::Show && !m_Dragging) {
    // Installed on the application because a drag can start on any child, whose mouse events this
    // page wouldn't get. The flag keeps Show and Hide in pairs, so the filter goes in once and
    // comes out once.
    qApp->installEventFilter(this);
    m_Dragging = true;
  } else if (e->type() == QEvent::Hide && m_Dragging) {
    qApp->removeEventFilter(this);
    m_Dragging = false;
  }
  return ZControlUI::event(e);
}

// Sees the whole application's events while the page is shown, and those of the two line edits at
// all times. Qt runs the application's filters first, so a key taken there is not handled a second
// time by the filter on the line edit.
bool ZSysSettingPage::eventFilter(QObject* watched, QEvent* e) {
  const bool key = e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease;
  if (key) {
    ZEditUI* edit = nullptr;
    if (m_ShowWndEdit && watched == m_ShowWndEdit->GetEditor()) edit = m_ShowWndEdit;
    if (m_ChangeScrEdit && watched == m_ChangeScrEdit->GetEditor()) edit = m_ChangeScrEdit;
    if (edit) {
      OnHotKeyEditKey(static_cast<QKeyEvent*>(e), edit);
      // Swallows presses and releases alike, so neither the line edit nor the key sequence in
      // event() gets them.
      return true;
    }
    // Keys for any other object go on untouched.
    return false;
  }
  ZScrollBarUI* bar = m_Content ? m_Content->vScrollBar : nullptr;
  if (!bar || !isVisible()) return false;
  // Null for everything that isn't a mouse event, which ends most calls of this filter here.
  auto* mouse = dynamic_cast<QMouseEvent*>(e);
  if (!mouse) return false;
  if (e->type() == QEvent::MouseButtonPress) {
    // The filter is also called for objects that aren't widgets, such as native windows; those
    // must not start a drag.
    QWidget* target = qobject_cast<QWidget*>(watched);
    // A press outside the content, for example on the title or in another window, must not move
    // it.
    if (!target || !IsChildObject(target, m_Content, true)) return false;
    const ZControlUI* control = ControlFromWidget(target);
    if (!control) return false;
    // These controls use the mouse themselves, so a press on one of them starts no drag; labels
    // and empty space do.
    const QString cls = control->GetClassName();
    if (cls != QLatin1String("ZScrollBarUI") && cls != QLatin1String("ZButton") && cls != QLatin1String("ZEditUI") &&
        cls != QLatin1String("ZOptionUI"))
      bar->BeginDrag(mouse);
  } else if (e->type() == QEvent::MouseMove) {
    // Passed on for each move, wherever it happens, so a drag keeps going after the pointer has
    // left the content.
    bar->DragTo(mouse);
  } else if (e->type() == QEvent::MouseButtonRelease) {
    // Also done for a release outside the content, or a drag begun inside would never end.
    bar->EndDrag();
  }
  // The press still reaches its widget; the drag only listens in.
  return false;
}

}  // namespace penpanel

namespace penpanel {

// The body is encoded as UTF-8 percent sequences, which are plain ASCII, so reading them as
// Latin-1 loses nothing. A body of "a&b" becomes "a%26b", and the mail program sees one field and
// not two.
QString FeedbackMailUrl(const QString& body) {
  return QStringLiteral("mailto:?to=") + QLatin1String(kServiceMailbox) + QStringLiteral("&subject=&body=") +
         QString::fromLatin1(QUrl::toPercentEncoding(body));
}

}  // namespace penpanel
