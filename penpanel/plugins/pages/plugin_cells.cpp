#include "penpanel/plugins/pages/plugin_cells.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/app_cfg_access.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/color_table.h"
#include "penpanel/base/language.h"
#include "penpanel/base/app_log.h"
#include "penpanel/base/md5.h"
#include "penpanel/base/res_pack.h"
#include "penpanel/base/string_util.h"
#include "penpanel/net/down_info.h"
#include "penpanel/net/down_item.h"
#include "penpanel/net/down_loader.h"
#include "penpanel/net/net_img.h"
#include "penpanel/plugins/plugin_files.h"
#include "penpanel/plugins/plugin_mng.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/progress_bar.h"
#include "penpanel/widgets/qt_boxes.h"
#include "penpanel/widgets/skin_lookup.h"
#include "platform/core/environment.h"

namespace penpanel {
namespace {

constexpr QRgb kBlack = 0xff000000;
constexpr QRgb kRowLine = 0xffaaaaaa;
constexpr QRgb kProgressFill = 0xff00ff00;
constexpr int kButtonHeight = 38;
constexpr int kButtonMinWidth = 120;
constexpr int kButtonTextMargin = 40;
constexpr int kNameFont = 2, kSummaryFont = 0, kVersionFont = 2, kButtonFont = 2;

const char* const kTextInstall = "启用";
const char* const kTextDownloading = "下载中...";
const char* const kTextInstalled = "已启用";
const char* const kTextRetry = "重新下载";
const char* const kTextUninstall = "卸载";

ZLabelUI* CellText(const QString& name, const QString& text, int font, int height) {
  ZLabelUI* label = CreateLabel(name, text, kBlack, font, 0, height);
  label->textOption = QTextOption(Qt::AlignLeft | Qt::AlignVCenter);
  label->textOption.setWrapMode(QTextOption::WordWrap);
  return label;
}

// Height, insets and bottom line of a row; its client is laid out by the returned box.
ZHBox* FrameCell(ZContainerUI& cell) {
  cell.setFixedHeight(kPluginCellHeight);
  cell.SetPadding(0, 5, 0, 5);
  cell.borderWidth = Edges{0, 0, 0, 1};
  cell.borderColor = QColor::fromRgb(kRowLine);
  auto* row = new ZHBox;
  row->fixedSize = kPluginPictureSize;
  cell.GetClient()->setLayout(row);
  return row;
}

// name, summary, version over a stretch; `bottom` (may be null) below it.
QWidget* TextColumn(const QString& name, const QString& summary, const QString& version, QWidget* bottom) {
  auto* column = new QWidget;
  auto* box = new ZVBox;
  box->AddWidget(CellText("CLableUI_Name", name, kNameFont, 30));
  box->AddWidget(CellText("CLableUI_Summary", summary, kSummaryFont, 50));
  box->AddWidget(CellText("CLableUI_Version", version, kVersionFont, 20));
  box->addStretch(1);
  if (bottom) box->AddWidget(bottom);
  column->setLayout(box);
  return column;
}

QWidget* ButtonColumn(ZButton* button) {
  auto* column = new QWidget;
  column->setFixedWidth(kPluginButtonColumn);
  auto* box = new ZVBox;
  box->addStretch(1);
  box->addWidget(button, 0, Qt::AlignHCenter);
  box->addSpacing(10);
  box->addStretch(1);
  column->setLayout(box);
  return column;
}

ZControlUI* Picture(std::unique_ptr<QImage> image) {
  auto* picture = new ZControlUI;
  picture->setFixedSize(kPluginPictureSize, kPluginPictureSize);
  picture->SetNormalImage(std::move(image));
  return picture;
}

std::unique_ptr<QImage> DefaultPicture() { return std::make_unique<QImage>(GetSkinImage("DefImg.png")); }

}  // namespace

ZButton* CreatePluginCellButton(const QString& name, const QString& text) {
  const QFontMetrics metrics(*GetFont(kButtonFont));
  const int width = std::max(kButtonMinWidth, metrics.horizontalAdvance(text) + kButtonTextMargin);
  // A skin without its own button text colour uses its text colour.
  uint32_t color = GetColor("Color_Btn_Text");
  if (color == 0) color = Colors().Text;
  ZButton* button = CreateButton(name, text, color | 0xff000000u, kButtonFont, width, kButtonHeight);
  const QString corner = QStringLiteral("corner='10,10,10,10'");
  button->SetNormalImageAttr(GetSkinImage("bk_btn.png"), corner);
  button->SetHotImageAttr(GetSkinImage("bk_btn_hot.png"), corner);
  button->disabledTextColor = QColor(0x99, 0x99, 0x99);
  return button;
}

QString GetPluginDownloadDir(ZLogFile& log) {
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QChar('/') +
                      GetBrandName() + QStringLiteral("/Vtx");
  if (const auto made = platform::EnsurePrivateDir(dir.toStdString()); !made.ok())
    log.WriteLog(QStringLiteral("plug-in download folder: %1").arg(QString::fromStdString(made.error().Text())));
  return dir;
}

QString GetPluginArchivePath(ZLogFile& log, const QString& downUrl) {
  return GetPluginDownloadDir(log) + QChar('/') + GetStringMd5(downUrl) + QStringLiteral(".temp");
}

QString PluginFolderNameOf(const QString& downUrl) {
  const QString file = QUrl(downUrl).fileName();
  const int dot = file.lastIndexOf(QChar('.'));
  return dot < 0 ? file : file.left(dot);
}

ZLocalPluginCell::ZLocalPluginCell(const PluginServices& services, const sPluginInfo& info)
    : m_Services(services), m_Info(info) {
  setObjectName("ZLocalPluginCell");
  ZHBox* row = FrameCell(*this);
  std::unique_ptr<QImage> icon = ZResPack(m_Info.descPath).LoadImage(kIconEntry);
  row->AddWidget(Picture(icon && !icon->isNull() ? std::move(icon) : DefaultPicture()));
  row->addSpacing(20);
  const QString lang = GetLanguage();
  row->addWidget(TextColumn(TranslatePluginText(m_Info, m_Info.versionName, lang),
                            TranslatePluginText(m_Info, m_Info.summary, lang), m_Info.version, nullptr), 1);
  row->addSpacing(20);
  ZButton* uninstall = CreatePluginCellButton(kDelePluginButton, kTextUninstall);
  connect(uninstall, &ZButton::Clicked, this, &ZLocalPluginCell::OnBtnClicked);
  row->addWidget(ButtonColumn(uninstall));
}

void ZLocalPluginCell::OnBtnClicked(ZButton* button) {
  if (!button || button->objectName() != kDelePluginButton) return;
  // Only this plug-in's own processes end, and only its folder below a plug-in folder goes.
  if (!RemovePluginFolder(m_Info.exePath) && QFileInfo::exists(QFileInfo(m_Info.exePath).absolutePath())) {
    m_Services.log.WriteLog(QStringLiteral("Uninstall plug-in: cannot remove %1").arg(m_Info.exePath));
    return;
  }
  CmdMsgParam param;
  param.jsParam = QStringToStd(m_Info.id);
  PostCmdMsg(msg::CMD_LOCAL_PLUGIN_DELETED, param);
  m_Services.server.ReportPluginState(m_Info.id, false);
}

ZPluginCell::ZPluginCell(const PluginServices& services, const sNetPluginInfo& info, QWidget* parent)
    : ZContainerUI(parent), m_Services(services), m_Info(info) {
  setObjectName("ZPluginCell");
  ZHBox* row = FrameCell(*this);
  auto* picture = new ZNetImgUI(DefaultPicture(), m_Info.strImgUrl);
  picture->setFixedSize(kPluginPictureSize, kPluginPictureSize);
  row->AddWidget(picture);
  row->addSpacing(20);

  sPluginInfo local;
  const bool installed = FindPlugin(m_Info.strPluginID, local);
  const QString lang = GetLanguage();
  const QString name = installed ? TranslatePluginText(local, m_Info.strName, lang) : m_Info.strName;
  const QString summary = installed ? TranslatePluginText(local, m_Info.strSummary, lang) : m_Info.strSummary;

  m_ProgressRow = new QWidget;
  m_ProgressRow->setObjectName(kProgressRowName);
  m_ProgressRow->setFixedHeight(20);
  auto* progressBox = new ZHBox;
  m_Progress = new ZHProgressBar;
  m_Progress->setFixedHeight(5);
  m_Progress->SetMax(100);
  m_Progress->SetFillColor(kProgressFill);
  m_Progress->borderWidth = Edges{1, 1, 1, 1};
  m_Progress->borderColor = QColor::fromRgb(kRowLine);
  m_Progress->radiusX = m_Progress->radiusY = 4;
  auto* barColumn = new ZVBox;
  barColumn->addSpacing(7);
  barColumn->addWidget(m_Progress);
  barColumn->addStretch(1);
  progressBox->addLayout(barColumn, 1);
  progressBox->addSpacing(10);
  m_ProgressLabel = CellText(kProgressLabelName, QStringLiteral("0%"), kSummaryFont, 20);
  m_ProgressLabel->setFixedWidth(40);
  progressBox->addWidget(m_ProgressLabel);
  m_ProgressRow->setLayout(progressBox);
  m_ProgressRow->setVisible(false);

  row->addWidget(TextColumn(name, summary, m_Info.strVersion, m_ProgressRow), 1);
  row->addSpacing(20);
  m_Button = CreatePluginCellButton(kDownPluginButton, kTextInstall);
  connect(m_Button, &ZButton::Clicked, this, &ZPluginCell::OnBtnClicked);
  row->addWidget(ButtonColumn(m_Button));
  SetButtonState(installed ? kTextInstalled : kTextInstall, !installed);
}

ZPluginCell::~ZPluginCell() = default;

void ZPluginCell::SetButtonState(const QString& text, bool enabled) {
  m_Button->SetText(text);
  m_Button->setEnabled(enabled);
  m_Button->state = enabled ? 0 : 2;
  m_Button->update();
}

void ZPluginCell::ShowProgressRow(bool show) { m_ProgressRow->setVisible(show); }

void ZPluginCell::OnBtnClicked(ZButton* button) {
  if (!button || button->objectName() != kDownPluginButton || !button->isEnabled()) return;
  ZDownLoader& loader = m_Services.downloader;
  sDownInfo task;
  if (loader.GetTaskInfo(m_Info.strDownUrl, task)) {
    if (task.nStatus == kDownStatusPaused) loader.ContinueTask(m_Info.strDownUrl);
    return;
  }
  loader.AddTask(m_Info.strDownUrl, GetPluginArchivePath(m_Services.log, m_Info.strDownUrl));
  SetButtonState(kTextDownloading, false);
  ShowProgressRow(true);
}

void ZPluginCell::OnCmdMsg(QString name, const CmdMsgParam& param) {
  if (name == msg::CMD_LOCAL_PLUGIN_DELETED) {
    const QString id = QString::fromStdString(param.jsParam.isString() ? param.jsParam.asString() : std::string());
    if (id.trimmed().compare(m_Info.strPluginID, Qt::CaseInsensitive) == 0) SetButtonState(kTextInstall, true);
    return;
  }
  if (name != msg::MSG_ZDownItem_DownProgress && name != msg::MSG_ZDownItem_DownFinished && name != msg::MSG_ZDownItem_DownFail) return;
  sDownInfo info;
  if (!info.FromJson(param.jsParam) || info.strURL != m_Info.strDownUrl) return;
  if (name == msg::MSG_ZDownItem_DownProgress) {
    // The size is not known yet while it is 0: the bar stays at 0.
    const int64_t percent = info.nFileSize > 0 ? info.nHadDownSize * 100 / info.nFileSize : 0;
    const unsigned clamped = static_cast<unsigned>(std::clamp<int64_t>(percent, 0, 100));
    m_Progress->SetValue(clamped);
    m_ProgressLabel->SetText(QStringLiteral("%1%").arg(clamped));
    return;
  }
  if (name == msg::MSG_ZDownItem_DownFinished && info.nStatus == kDownStatusComplete) {
    OnDownFinished(GetPluginArchivePath(m_Services.log, m_Info.strDownUrl));
    return;
  }
  m_Services.downloader.RemoveTask(m_Info.strDownUrl);
  SetButtonState(kTextRetry, true);
}

void ZPluginCell::OnDownFinished(const QString& archive) {
  const QString folder = PluginFolderNameOf(m_Info.strDownUrl);
  ShowProgressRow(false);
  if (!QFileInfo::exists(archive)) {
    // Another row of the same address installed it already.
    const bool there = QFileInfo(GetUserPluginDir() + QChar('/') + folder).isDir();
    SetButtonState(there ? kTextInstalled : kTextRetry, !there);
    return;
  }
  const bool installed = InstallPluginArchive(archive, GetUserPluginDir(), folder);
  QFile::remove(archive);
  m_Services.downloader.RemoveTask(m_Info.strDownUrl);
  if (!installed) {
    SetButtonState(kTextRetry, true);
    return;
  }
  SetButtonState(kTextInstalled, false);
  PostCmdMsg(msg::CMD_PLUGIN_DOWN_FINISH, CmdMsgParam{});
  m_Services.server.ReportPluginState(m_Info.strPluginID, true);
}

}  // namespace penpanel
