#include "penpanel/app/stand_in/device_pages.h"

#include "penpanel/app/stand_in/stand_in_util.h"

namespace penpanel {

using namespace stand_in;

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

}  // namespace penpanel
