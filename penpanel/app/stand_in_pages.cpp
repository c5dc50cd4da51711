#include "penpanel/app/stand_in_pages.h"

#include "foundation/json_util.h"
#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/color_table.h"
#include "penpanel/base/data_pack.h"
#include "penpanel/base/language.h"
#include "penpanel/base/log_file.h"
#include "penpanel/base/settings.h"
#include "penpanel/driverlink/current_device.h"
#include "penpanel/driverlink/device_desc.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/shell/hot_key.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/img_view.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/paint_helpers.h"
#include "penpanel/widgets/skin_lookup.h"
#include "protocol/driver_link.h"

#include <QPointer>
#include <QVBoxLayout>

namespace penpanel {
namespace {

namespace fj = foundation::json;

constexpr int kTopBarHeight = 44;
constexpr int kCellWidth = 278;
constexpr int kCellHeight = 211;
constexpr const char* kProductTitle = "Norvi Tablet";
constexpr QRgb kHintGrey = 0xFF969899;

// The page's own layout holding one vertical box.
ZVBoxUI* PageBox(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* box = new ZVBoxUI();
  layout->addWidget(box);
  return box;
}

// Its clicks go to the main window's button slot.
ZButton* MainWindowButton(const QString& name, const QString& image, const QString& tip) {
  ZButton* button = CreateButton(name, QString(), 0, 2, 32, 32);
  button->SetNormalImageAttr(GetSkinImage(image), QStringLiteral("dest='4,4,28,28'"));
  button->SetHotBkImage(LoadSkinImage(QStringLiteral("Rect2.png")));
  button->setToolTip(Translate(tip));
  button->margin.top = 6;
  if (QWidget* main = FindTopLevelWidget(QStringLiteral("MainWindow")))
    QObject::connect(button, SIGNAL(Clicked(ZButton*)), main, SLOT(OnBtnClicked(ZButton*)));
  return button;
}

ZHBoxUI* TopBar(bool withSetting) {
  auto* bar = new ZHBoxUI();
  bar->setFixedHeight(kTopBarHeight);
  bar->AddSpace(36);
  const QImage logoImage = GetSkinImage(QStringLiteral("logo.png"));
  auto* logo = new ZImgView(nullptr, &logoImage);
  logo->mode = ZImgView::kNatural;
  logo->setFixedSize(logoImage.size());
  logo->margin.top = (kTopBarHeight - logoImage.height()) / 2;
  bar->Add(logo);
  ZLabelUI* title = CreateLabel(QStringLiteral("ProductTitle"), QLatin1String(kProductTitle), GetColor("Text"), 29, 150, 0);
  bar->Add(title);
  bar->AddStretch();
  bar->Add(MainWindowButton(QStringLiteral("ZButtonUI_Guide"), QStringLiteral("guide0.png"), QStringLiteral("新功能引导")));
  if (withSetting) {
    bar->AddSpace(10);
    bar->Add(MainWindowButton(QStringLiteral("ZButtonUI_Setting"), QStringLiteral("setting.png"), QStringLiteral("设置")));
  }
  bar->AddSpace(20);
  return bar;
}

// Guarded: a window parented to the main window goes with it.
template <typename T>
QPointer<T>& Instance() {
  static QPointer<T> instance;
  return instance;
}

}  // namespace

ZDisconnectedPage::ZDisconnectedPage(QWidget* parent) : QWidget(parent) {
  ICmdMsgHandler::Register(this, &CallHandlerOnCmdMsg);
  ZVBoxUI* box = PageBox(this);
  box->Add(TopBar(false));
  box->AddStretch();
  const QImage picture = GetSkinImage(QStringLiteral("unconnected.png"));
  auto* view = new ZImgView(nullptr, &picture);
  view->setFixedHeight(picture.height());
  box->Add(view);
  box->Add(CreateLabel(QStringLiteral("DisconnectedHint"), QStringLiteral("设备未连接"), kHintGrey, 2, 0, 18));
  box->AddStretch();
  box->AddSpace(40);
}

ZDisconnectedPage::~ZDisconnectedPage() { ICmdMsgHandler::Unregister(this); }

void ZDisconnectedPage::OnCmdMsg(QString, const CmdMsgParam&) {}

ZDevListPage::ZDevListPage(QWidget* parent) : QWidget(parent) {
  ICmdMsgHandler::Register(this, &CallHandlerOnCmdMsg);
  ZVBoxUI* box = PageBox(this);
  box->Add(TopBar(true));
  auto* body = new ZVBoxUI();
  body->SetPadding(38, 0, 38, 0);
  body->AddSpace(30);
  ZLabelUI* title = CreateLabel(QStringLiteral("MyDevices"), QStringLiteral("我的设备"), GetColor("Text"), 25, 0, 30);
  title->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  body->Add(title);
  body->AddSpace(10);
  m_Row = new ZHBoxUI();
  m_Row->setObjectName(QStringLiteral("HBoxDevList"));
  m_Row->setFixedHeight(kCellHeight);
  body->Add(m_Row);
  body->AddStretch();
  box->Add(body);
}

ZDevListPage::~ZDevListPage() { ICmdMsgHandler::Unregister(this); }

void ZDevListPage::OnCmdMsg(QString name, const CmdMsgParam&) {
  if (name == QLatin1String(msg::UpDateDevList)) UpdateDevCells();
}

int ZDevListPage::CellCount() const { return m_Row->GetCount(); }

void ZDevListPage::UpdateDevCells() {
  m_Row->RemoveAll();
  QStringList uuids;
  GetDeviceList(uuids);
  for (const QString& uuid : uuids) {
    DeviceInfo info;
    if (!GetDeviceInfo(uuid, info)) continue;
    auto* cell = new ZVBoxUI();
    cell->setFixedSize(kCellWidth, kCellHeight);
    cell->SetBkColor(OpaqueColor(GetColor("ParagraphBK")));
    cell->radiusX = cell->radiusY = 10;
    ZButton* button = CreateButton(QStringLiteral("ZDevListPage_ZButtonUI_DevCell"), QString(), 0, 0, kCellWidth, kCellHeight);
    button->SetFloat(true, false, false);
    button->hotBkColor = GetSkin() == kSkinLight ? QColor(0, 0, 0, 20) : QColor(255, 255, 255, 50);
    button->radiusX = button->radiusY = 10;
    button->SetUserString(QStringLiteral("UUID"), uuid);
    connect(button, &ZButton::Clicked, this, &ZDevListPage::OnBtnClicked);
    cell->Add(button);
    cell->AddSpace(22);
    auto* picture = new ZImgView();
    picture->SetImage(LoadDataPackImage(GetDevImagePath(info.modelCode)));
    picture->setFixedHeight(136);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    cell->Add(picture);
    const QString shown = info.DisplayName().isEmpty() ? info.modelCode : info.DisplayName();
    ZLabelUI* label = CreateLabel(QStringLiteral("DevName"), shown, GetColor("Text"), 4, 0, 21);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    cell->Add(label);
    cell->AddSpace(32);
    m_Row->Add(cell);
    m_Row->AddSpace(35);
  }
  m_Row->UpdateLayout();
}

void ZDevListPage::OnBtnClicked(ZButton* button) {
  if (!button || button->objectName() != QLatin1String("ZDevListPage_ZButtonUI_DevCell")) return;
  CmdMsgParam p;
  p.jsParam["UUID"] = button->GetUserString(QStringLiteral("UUID")).toStdString();
  PostCmdMsg(QLatin1String(msg::SwitchDev), p);
}

ZDevDetailPage::ZDevDetailPage(QWidget* parent) : QWidget(parent) {
  ICmdMsgHandler::Register(this, &CallHandlerOnCmdMsg);
  ZVBoxUI* box = PageBox(this);
  auto* bar = new ZHBoxUI();
  bar->setFixedHeight(kTopBarHeight);
  bar->AddSpace(20);
  ZButton* back = CreateButton(QStringLiteral("ZButtonUI_toFirstPage"), QString(), 0, 2, 32, 32);
  back->SetNormalImage(LoadSkinImage(QStringLiteral("toFirstPage.png")));
  back->SetHotBkImage(LoadSkinImage(QStringLiteral("Rect2.png")));
  back->margin.top = 6;
  if (QWidget* main = FindTopLevelWidget(QStringLiteral("MainWindow")))
    connect(back, SIGNAL(Clicked(ZButton*)), main, SLOT(OnBtnClicked(ZButton*)));
  bar->Add(back);
  m_Name = CreateLabel(QStringLiteral("DevDetailName"), QString(), GetColor("Text"), 29, 400, 0);
  m_Name->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  bar->AddSpace(10);
  bar->Add(m_Name);
  bar->AddStretch();
  box->Add(bar);
  box->AddStretch();
}

ZDevDetailPage::~ZDevDetailPage() { ICmdMsgHandler::Unregister(this); }

void ZDevDetailPage::OnCmdMsg(QString name, const CmdMsgParam&) {
  if (name != QLatin1String(msg::SwitchToDevDetailPage) && name != QLatin1String(msg::DevConnected)) return;
  DeviceInfo info;
  GetCurrentDeviceInfo(info);
  m_Name->SetText(info.DisplayName().isEmpty() ? info.modelCode : info.DisplayName());
}

ZSysSettingPage::ZSysSettingPage(QWidget* parent) : ZControlUI(parent) {
  setObjectName(QStringLiteral("ZSysSettingPage"));
  SetBkColor(OpaqueColor(GetColor("SettingPageBK")));
  ZVBoxUI* box = PageBox(this);
  auto* bar = new ZHBoxUI();
  bar->setFixedHeight(kTopBarHeight);
  bar->AddSpace(20);
  ZButton* back = CreateButton(QStringLiteral("ZSysSettingPage_ZButtonUI_BackUp"), QString(), 0, 2, 32, 32);
  back->SetNormalImage(LoadSkinImage(QStringLiteral("toleft.png")));
  back->SetHotBkImage(LoadSkinImage(QStringLiteral("Rect2.png")));
  back->margin.top = 6;
  if (QWidget* main = FindTopLevelWidget(QStringLiteral("MainWindow")))
    connect(back, SIGNAL(Clicked(ZButton*)), main, SLOT(OnBtnClicked(ZButton*)));
  bar->Add(back);
  bar->Add(CreateLabel(QStringLiteral("SysSettingTitle"), QStringLiteral("设置"), GetColor("Text"), 29, 120, 0));
  bar->AddStretch();
  box->Add(bar);
  box->AddStretch();

  const auto mods = [](bool shift, bool ctrl, bool alt, bool win) {
    return uint32_t{(alt ? MOD_ALT : 0u) | (ctrl ? MOD_CONTROL : 0u) | (shift ? MOD_SHIFT : 0u) | (win ? MOD_WIN : 0u)};
  };
  bool shift = false, ctrl = false, alt = false, win = false;
  int key = 0;
  GetShowWndHotKey(shift, ctrl, alt, win, key);
  RegisterGlobalHotKey(QLatin1String(kHotKeyShowMainWnd), mods(shift, ctrl, alt, win), static_cast<uint32_t>(key));
  GetChangeScrHotKey(shift, ctrl, alt, win, key);
  RegisterGlobalHotKey(QLatin1String(kHotKeyCheckScreen), mods(shift, ctrl, alt, win), static_cast<uint32_t>(key));
}

GuidPage::GuidPage() {
  setObjectName(QStringLiteral("GuidPage"));
  setMinimumSize(1000, 670);
  ZVBoxUI* box = PageBox(this);
  box->SetBkColor(QColor(0, 0, 0, 150));
  box->AddStretch();
  ZLabelUI* text = CreateLabel(QStringLiteral("GuideText"), QStringLiteral("新功能引导"), 0xFFFFFFFF, 29, 0, 40);
  box->Add(text);
  auto* row = new ZHBoxUI();
  row->setFixedHeight(36);
  row->AddStretch();
  ZButton* close = CreateButton(QStringLiteral("GuideClose"), QStringLiteral("知道了"), 0xFFFFFFFF, 2, 120, 36);
  close->SetBkColor(OpaqueColor(GetColor("Color_Norvi")));
  close->radiusX = close->radiusY = 18;
  connect(close, &ZButton::Clicked, this, [this] { hide(); });
  row->Add(close);
  row->AddStretch();
  box->AddSpace(20);
  box->Add(row);
  box->AddStretch();
}

GuidPage* GuidPage::GetInstance() {
  if (!Instance<GuidPage>()) Instance<GuidPage>() = new GuidPage();
  return Instance<GuidPage>();
}

void GuidPage::ShowGuide() {
  show();
  raise();
}

ZPrimaryPenDataWnd::ZPrimaryPenDataWnd() {
  ICmdMsgHandler::Register(this, &CallHandlerOnCmdMsg);
  setWindowTitle(Translate(QStringLiteral("笔数据")));
  setFixedSize(360, 120);
  ZVBoxUI* box = PageBox(this);
  box->SetBkColor(OpaqueColor(GetColor("SettingPageBK")));
  m_Values = CreateLabel(QStringLiteral("PenDataValues"), QString(), GetColor("Text"), 4, 0, 0);
  box->Add(m_Values);
}

ZPrimaryPenDataWnd::~ZPrimaryPenDataWnd() { ICmdMsgHandler::Unregister(this); }

ZPrimaryPenDataWnd* ZPrimaryPenDataWnd::GetInstance() {
  if (!Instance<ZPrimaryPenDataWnd>()) Instance<ZPrimaryPenDataWnd>() = new ZPrimaryPenDataWnd();
  return Instance<ZPrimaryPenDataWnd>();
}

void ZPrimaryPenDataWnd::ShowWnd() {
  m_FirstSampleLogged = false;
  SendDriverMsg(QLatin1String(protocol::kMsgShowPenData), Json::Value());
  show();
}

void ZPrimaryPenDataWnd::HideWnd() {
  SendDriverMsg(QLatin1String(protocol::kMsgClosePenData), Json::Value());
  hide();
}

void ZPrimaryPenDataWnd::OnCmdMsg(QString name, const CmdMsgParam& param) {
  if (name != QLatin1String(msg::UpdatePrimaryPenData)) return;
  const Json::Value& p = param.jsParam;
  const QString text = QStringLiteral("X %1  Y %2  P %3")
                           .arg(fj::GetInt64(p, "X"))
                           .arg(fj::GetInt64(p, "Y"))
                           .arg(fj::GetInt64(p, "P"));
  m_Values->SetText(text);
  if (!m_FirstSampleLogged) {
    m_FirstSampleLogged = true;
    TheLogFile().WriteLog(QStringLiteral("live pen data: ") + text);
  }
}

ZScreenCalibrateDlg* ZScreenCalibrateDlg::GetInstance() {
  if (!Instance<ZScreenCalibrateDlg>()) Instance<ZScreenCalibrateDlg>() = new ZScreenCalibrateDlg();
  return Instance<ZScreenCalibrateDlg>();
}

ZShowEKeyValueDlg* ZShowEKeyValueDlg::GetInstance(QWidget* parent) {
  if (!Instance<ZShowEKeyValueDlg>()) {
    Instance<ZShowEKeyValueDlg>() = new ZShowEKeyValueDlg();
    Instance<ZShowEKeyValueDlg>()->setParent(parent, Qt::Dialog);
    Instance<ZShowEKeyValueDlg>()->setModal(true);
  }
  return Instance<ZShowEKeyValueDlg>();
}

void DeleteStandInWindows() {
  delete Instance<ZPrimaryPenDataWnd>();
  Instance<ZPrimaryPenDataWnd>() = nullptr;
  delete Instance<ZScreenCalibrateDlg>();
  Instance<ZScreenCalibrateDlg>() = nullptr;
  // The guide and the value dialog are children of the main window once shown.
  if (Instance<GuidPage>() && !Instance<GuidPage>()->parent()) delete Instance<GuidPage>();
  Instance<GuidPage>() = nullptr;
  if (Instance<ZShowEKeyValueDlg>() && !Instance<ZShowEKeyValueDlg>()->parent()) delete Instance<ZShowEKeyValueDlg>();
  Instance<ZShowEKeyValueDlg>() = nullptr;
}

}  // namespace penpanel
