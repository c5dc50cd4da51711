// The per-application row of the device detail page.
#include "penpanel/pages/device/dev_detail_page.h"

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/language.h"
#include "penpanel/base/small_helpers.h"
#include "penpanel/driverlink/current_app.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/pages/device/device_rules.h"
#include "penpanel/pages/device/page_images.h"
#include "penpanel/pages/device/hosted_windows.h"
#include "penpanel/widgets/app_icon.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/image_attr.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/msg_dlg.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/skin_lookup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDebug>

namespace penpanel {

namespace {

constexpr const char* kAppGroup = "ZDevDetailPage_Group_Apps";
constexpr const char* kAppEntry = "CLabelUI_AppName";
constexpr const char* kInnerBox = "ZDevDetailPage_ZHBoxUI_Apps";
constexpr const char* kAllPrograms = "所有程序";
constexpr const char* kPathKey = "path";
constexpr int kConfigSaveCmd = 4;

void PostIndexChanged(const char* why) {
  CmdMsgParam param;
  param.jsParam = Json::Value(why);
  PostCmdMsg(QLatin1String(msg::ConfigIndexChanged), param);
}

ZButton* PagingButton(const QString& name, const QString& image) {
  ZButton* button = CreateButton(name, QString(), 0, 2, 24, 32);
  button->SetNormalImageAttr(CachedSkinImage(image), QStringLiteral("dest='4,4,20,28'"));
  button->SetHotBkImage(CachedSkinImagePtr(QStringLiteral("Rect2.png")));
  button->margin = Edges{0, 6, 0, 0};
  return button;
}

ZHBoxUI* InnerBox(ZHBoxUI* row) { return row->findChild<ZHBoxUI*>(QLatin1String(kInnerBox)); }

}  // namespace

ZOptionUI* ZDevDetailPage::BuildAppItem(const QString& path, const QString& group) {
  const QString name = AppEntryName(path);
  ZOptionUI* item = CreateOption(QLatin1String(kAppEntry), name, QColor(Qt::transparent), 2, 32, 42, group);
  item->setToolTip(name);
  item->SetUserString(QLatin1String(kPathKey), path);
  item->SetSelectedImageAttr(CachedSkinImage(QStringLiteral("slectedLine.png")), QStringLiteral("dest='4,40,28,42'"));
  item->SetHotBkImageAttr(CachedSkinImage(QStringLiteral("Rect2.png")), QStringLiteral("dest='0,0,32,32' corner='3,3,3,3'"));
  const bool allPrograms = path == Translate(QString::fromUtf8(kAllPrograms));
  auto icon = std::make_unique<sIconItem>();
  if (allPrograms)
    icon->SetImage(CachedSkinImagePtr(QStringLiteral("allApp_selected.png")), 4, 4, 27, 27, 0, 0, 0, 0);
  else
    icon->SetIcon(std::make_unique<QIcon>(GetAppIcon(path)), 4, 4, 27, 27, 0, 0, 0, 0);
  item->AddIconItem(std::move(icon), QStringLiteral("AppIcon"));
  item->installEventFilter(this);
  connect(item, &ZOptionUI::SelectChanged, this, &ZDevDetailPage::OnSelectChanged);
  if (!allPrograms) {
    ZButton* cross = CreateButton(QStringLiteral("ZButtonUI_DeleApp"), QString(), 0, 2, 12, 12);
    cross->setParent(item);
    cross->move(20, 0);
    cross->SetNormalImage(CachedSkinImagePtr(QStringLiteral("dele2_normal.png")));
    cross->SetHotImage(CachedSkinImagePtr(QStringLiteral("dele2_hot.png")));
    cross->SetUserString(QLatin1String(kPathKey), path);
    connect(cross, &ZButton::Clicked, this, &ZDevDetailPage::OnBtnClicked);
    cross->hide();
  }
  return item;
}

void ZDevDetailPage::RefreshAppList() {
  QStringList apps;
  GetCurrentApps(apps);
  m_AppRow->RemoveAll();
  m_AppRow->AddStretch();
  QString current = GetCurrentAppPathOfDlg(GetCurrentAppPathRef());
  if (current.isEmpty()) current = QString::fromUtf8(kAllPrograms);

  ZOptionUI* allEntry = BuildAppItem(Translate(QString::fromUtf8(kAllPrograms)), QLatin1String(kAppGroup));
  m_AppRow->Add(allEntry);
  m_AppRow->AddSpace(kAppSpacing);
  const int count = apps.size();
  if (count > kAppsPerPage) {
    ZButton* left = PagingButton(QStringLiteral("ZButtonUI_Left"), QStringLiteral("toleft.png"));
    connect(left, &ZButton::Clicked, this, &ZDevDetailPage::OnBtnClicked);
    m_AppRow->Add(left);
    m_AppRow->AddSpace(kAppSpacing);
  }
  auto* inner = new ZHBoxUI();
  inner->setObjectName(QLatin1String(kInnerBox));
  inner->setFixedHeight(44);
  m_AppRow->Add(inner);
  m_AppStep = 0;

  ZOptionUI* chosen = nullptr;
  for (const QString& app : apps) {
    ZOptionUI* item = BuildAppItem(app, QLatin1String(kAppGroup));
    inner->Add(item);
    inner->AddSpace(kAppSpacing);
    if (m_AppStep == 0) m_AppStep = item->GetMinWidth() + kAppSpacing;
    if (!chosen && app == current) chosen = item;
  }
  (chosen ? chosen : allEntry)->SetSelected(true, true);

  const AppRowShape shape = ComposeAppRow(count, m_AppStep, inner->GetContentWidth());
  inner->setFixedWidth(shape.innerWidth);
  inner->setVisible(shape.innerBoxShown);
  if (shape.pagingButtons) {
    if (shape.trailingSpace > 0) inner->AddSpace(shape.trailingSpace);
    ZButton* right = PagingButton(QStringLiteral("ZButtonUI_Right"), QStringLiteral("toright.png"));
    connect(right, &ZButton::Clicked, this, &ZDevDetailPage::OnBtnClicked);
    m_AppRow->Add(right);
    m_AppRow->AddSpace(kAppSpacing);
  }
  if (auto* add = findChild<ZButton*>(QStringLiteral("ZButtonUI_AddApp"))) add->setVisible(shape.addButton);
  m_AppRow->UpdateLayout();
  PostCmdMsg(QLatin1String(msg::UpdateAppItemHotStatu), CmdMsgParam{});
}

void ZDevDetailPage::ScrollAppsBy(int delta) {
  ZHBoxUI* inner = InnerBox(m_AppRow);
  if (!inner) return;
  inner->UpdateLayout();
  const int start = inner->GetHScrollPos();
  for (int pos : AppRowPagingSteps(start, delta)) {
    QElapsedTimer step;
    step.start();
    inner->SetHScrollPos(pos);
    inner->repaint();
    while (step.elapsed() < m_PagingStepMs) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
}

void ZDevDetailPage::ScrollAppsLeft() { ScrollAppsBy(-m_AppStep * kAppsPerPage); }
void ZDevDetailPage::ScrollAppsRight() { ScrollAppsBy(m_AppStep * kAppsPerPage); }

void ZDevDetailPage::ScrollAppsToEnd() {
  ZHBoxUI* inner = InnerBox(m_AppRow);
  if (!inner) return;
  QStringList apps;
  GetCurrentApps(apps);
  inner->UpdateLayout();
  inner->SetHScrollPos(AppRowEndPosition(apps.size(), m_AppStep));
}

void ZDevDetailPage::SelectApp(const QString& path) {
  SetCurrentAppPath(path);
  PostIndexChanged("AppSelect");
}

void ZDevDetailPage::OnAppListDlgOK() {
  const QString path = hosted::AppPickerPath(m_Services, m_Owner);
  AddPickedApp(path);
}

void ZDevDetailPage::AddPickedApp(const QString& path) {
  if (path.isEmpty()) return;
  if (!FindCurrentAppPath(path).isEmpty()) return;
  qDebug() << "OnAppListDlgOK:" << path;
  AddCurrentApp(path);
  CmdMsgParam param;
  param.jsParam = Json::Value(Json::objectValue);
  param.jsParam["app"] = path.toStdString();
  PostCmdMsg(QLatin1String(msg::AddOneNewApp), param);
}

void ZDevDetailPage::OnAddOneNewApp(const Json::Value& payload) {
  RefreshAppList();
  const QString app = payload.isObject() && payload["app"].isString() ? QString::fromStdString(payload["app"].asString())
                                                                      : QString();
  if (ZHBoxUI* inner = InnerBox(m_AppRow)) {
    for (int i = 0; i < inner->GetCount(); ++i) {
      auto* item = qobject_cast<ZOptionUI*>(inner->GetItem(i));
      if (item && item->GetUserString(QLatin1String(kPathKey)) == app) {
        item->SetSelected(true, true);
        break;
      }
    }
  }
  m_AppRow->UpdateLayout();
  CmdMsgParam param;
  param.jsParam = payload;
  DispatchCmdMsg(QLatin1String(msg::AppListScrollToEnd), param);
  PostIndexChanged("AppAdd");
}

void ZDevDetailPage::DeleteApp(const QString& path) {
  ZMsgDlg dlg(this, ZMsgDlg::kOK | ZMsgDlg::kCancel);
  dlg.title->SetText(QStringLiteral("确定要删除吗？"));
  dlg.text->SetText(QStringLiteral("此操作不可撤回，将永久删除"));
  dlg.cancelButton->SetText(QStringLiteral("取消"));
  dlg.okButton->SetText(QStringLiteral("确定"));
  dlg.FitToText();
  if (dlg.DoModal() != 1) return;
  const QString current = GetCurrentAppPathOfDlg(GetCurrentAppPathRef());
  RemoveCurrentApp(path);
  if (!current.isEmpty() && current == path) SetCurrentAppPath(QString());
  PostIndexChanged("DeleApp");
  SendDriverCmd(kConfigSaveCmd);
}

}  // namespace penpanel
