#include "penpanel/plugins/pages/plugin_page.h"

#include <QFontMetrics>
#include <QTabWidget>

#include <algorithm>

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/display_info.h"
#include "penpanel/driverlink/user_worker.h"
#include "penpanel/net/net_img.h"
#include "penpanel/net/server_proxy.h"
#include "penpanel/plugins/pages/plugin_cells.h"
#include "penpanel/plugins/plugin_mng.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/list_ui.h"
#include "penpanel/widgets/menu_bar.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/qt_boxes.h"
#include "penpanel/widgets/skin_lookup.h"

namespace penpanel {
namespace {

constexpr int kTopBarHeight = 52;
constexpr QRgb kTabText = 0xff333333;
constexpr QRgb kTabSelectedText = 0xff4a4949;
constexpr int kTabFont = 5;
constexpr int kTabWidth = 200;

ZOptionUI* TabOption(const QString& name, const QString& text, int height) {
  ZOptionUI* option = CreateOption(name, text, QColor::fromRgb(kTabText), kTabFont, kTabWidth, height, kPluginTabGroup);
  option->hotTextColor = QColor::fromRgb(kTabText);
  option->selectedTextColor = QColor::fromRgb(kTabSelectedText);
  option->SetSelectedImageAttr(GetSkinImage("slectedLine.png"), QStringLiteral("dest='50,%1,150,%2'").arg(49).arg(52));
  return option;
}

// Black text on a grey-bordered, rounded button, at least 100 wide.
ZButton* CreateRefreshButton(const QString& name, const QString& text) {
  constexpr int kFont = 2;
  const int width = std::max(100, QFontMetrics(*GetFont(kFont)).horizontalAdvance(text) + 40);
  ZButton* button = CreateButton(name, text, 0xff000000, kFont, width, 30);
  button->borderWidth = Edges{1, 1, 1, 1};
  button->borderColor = QColor::fromRgb(0xffaaaaaa);
  button->radiusX = button->radiusY = 7;
  button->hotBkColor = QColor::fromRgb(0xff888888);
  return button;
}

template <class Cell>
void AddRow(ZListUI* list, Cell* cell) {
  list->AddItem(cell, cell->minimumHeight(), true);
}

}  // namespace

ZPluginPage::ZPluginPage(const PluginServices& services, QWidget* parent) : QWidget(parent) {
  auto* page = new ZVBox;
  const int barHeight = ScaleForSmallScreen(kTopBarHeight);
  auto* topBar = new ZControlUI;
  topBar->setFixedHeight(kTopBarHeight);
  topBar->SetNormalImage(std::make_unique<QImage>(GetSkinImage("bk_topbar2.png")));
  auto* bar = new ZHBox;
  bar->fixedSize = barHeight;
  ZOptionUI* net = TabOption(kNetPluginOption, "插件", kTopBarHeight);
  ZOptionUI* local = TabOption(kLocalPluginOption, "已启用插件", kTopBarHeight);
  for (ZOptionUI* option : {net, local}) {
    bar->addWidget(option, 0, Qt::AlignVCenter);
    connect(option, &ZOptionUI::SelectChanged, this, &ZPluginPage::OnSelectChanged);
  }
  bar->addStretch(1);
  topBar->setLayout(bar);
  page->AddWidget(topBar);
  page->AddHLine(0xffc7c7c7, 0, 0, 1);

  m_Tabs = new ZTabCtrl;
  m_Tabs->ShowTabBar(false);
  m_Tabs->GetTabWidget()->addTab(new ZPage_NetPlugin(services, nullptr), QString());
  m_Tabs->GetTabWidget()->addTab(new ZPage_LocalPlugin(services), QString());
  page->addWidget(m_Tabs, 1);
  setLayout(page);
  net->SetSelected(true, false);
}

ZPluginPage::~ZPluginPage() = default;

void ZPluginPage::OnSelectChanged(ZOptionUI* option) {
  if (!option || !option->IsSelected()) return;
  if (option->objectName() == kNetPluginOption) m_Tabs->SetCurSel(0);
  else if (option->objectName() == kLocalPluginOption) m_Tabs->SetCurSel(1);
}

ZPage_NetPlugin::ZPage_NetPlugin(const PluginServices& services, QWidget* parent)
    : QWidget(parent), m_Services(services) {
  SetNetImgDir(GetPluginDownloadDir(m_Services.log));
  auto* page = new ZVBox;
  page->setContentsMargins(10, 10, 10, 10);
  auto* top = new ZHBox;
  top->fixedSize = 30;
  ZButton* refresh = CreateRefreshButton(kRefreshPluginButton, "刷新");
  connect(refresh, &ZButton::Clicked, this, &ZPage_NetPlugin::OnBtnClicked);
  top->AddWidget(refresh);
  top->addStretch(1);
  page->addLayout(top);
  page->addSpacing(5);
  page->AddHLine(0xffaaaaaa, 0, 0, 1);
  page->addSpacing(5);
  m_List = new ZListUI;
  page->addWidget(m_List, 1);
  setLayout(page);
  m_Services.user.PostPluginQuery();
}

ZPage_NetPlugin::~ZPage_NetPlugin() = default;

void ZPage_NetPlugin::OnCmdMsg(QString name, const CmdMsgParam&) {
  if (name == msg::QUERY_PLUGINS_FINISH) RebuildRows();
}

void ZPage_NetPlugin::OnBtnClicked(ZButton* button) {
  if (button && button->objectName() == kRefreshPluginButton) RefreshList();
}

void ZPage_NetPlugin::RefreshList() {
  QueryNetPluginList();
  RebuildRows();
}

void ZPage_NetPlugin::RebuildRows() {
  m_List->RemoveAll();
  std::vector<sNetPluginInfo> list;
  GetNetPluginList(list);
  for (const sNetPluginInfo& info : list) AddRow(m_List, new ZPluginCell(m_Services, info));
  m_List->UpdateLayout();
}

ZPage_LocalPlugin::ZPage_LocalPlugin(const PluginServices& services) : m_Services(services) {
  auto* page = new ZVBox;
  page->setContentsMargins(10, 10, 10, 10);
  m_List = new ZListUI;
  page->addWidget(m_List, 1);
  setLayout(page);
  PostCmdMsg(msg::CMD_RELOAD_LOCAL_PLUGIN, CmdMsgParam{});
}

ZPage_LocalPlugin::~ZPage_LocalPlugin() = default;

void ZPage_LocalPlugin::OnCmdMsg(QString name, const CmdMsgParam& param) {
  if (name == msg::CMD_RELOAD_LOCAL_PLUGIN) {
    RebuildRows();
  } else if (name == msg::CMD_LOCAL_PLUGIN_DELETED) {
    const QString id =
        QString::fromStdString(param.jsParam.isString() ? param.jsParam.asString() : std::string()).trimmed();
    for (int i = 0; i < m_List->GetItemCount(); ++i) {
      auto* cell = qobject_cast<ZLocalPluginCell*>(m_List->GetItem(i));
      if (!cell || cell->GetClassName() != "ZLocalPluginCell") continue;
      if (cell->GetPluginInfo().id.compare(id, Qt::CaseInsensitive) != 0) continue;
      m_List->Remove(cell);
      break;
    }
    m_List->UpdateLayout();
  }
}

void ZPage_LocalPlugin::RebuildRows() {
  m_List->RemoveAll();
  std::vector<sPluginInfo> list;
  GetPluginList(list);
  for (const sPluginInfo& info : list) AddRow(m_List, new ZLocalPluginCell(m_Services, info));
  m_List->UpdateLayout();
}

}  // namespace penpanel
