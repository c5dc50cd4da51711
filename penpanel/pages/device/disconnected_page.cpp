/*
 * Fills the page with a top bar, a picture with a hint, and a row of help links. The link table
 * drives the last part: CreateHelpLinks makes a button from each record, and OnBtnClicked takes
 * the button's object name back to HelpLinkUrl to find the address, which the desktop object then
 * opens. The page keeps no state that changes after construction.
 */
#include "penpanel/pages/device/disconnected_page.h"

#include "penpanel/base/color_table.h"
#include "penpanel/base/language.h"
#include "penpanel/base/text_window.h"
#include "penpanel/pages/device/device_top_bar.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/img_view.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/skin_lookup.h"

#include <QUrl>
#include <QVBoxLayout>

namespace penpanel {

namespace {

constexpr QRgb kHintGrey = 0xFF969899;
constexpr QRgb kLinkHot = 0xFF007684;
constexpr int kLinkGap = 60;

// One help link. The name is both the button's object name and the key HelpLinkUrl searches for,
// so it must be unique in the table. The text is passed through Translate for measuring.
struct HelpLink {
  const char* name;
  const char* text;
  const char* chineseUrl;
  const char* otherUrl;
};
// The help pages of the Chinese-language and the international web sites.
constexpr HelpLink kHelpLinks[] = {
    {"ZButtonUI_NotRecognize", "无法连接？", "https://www.norvi.example.cn/help/usage/device-not-recognized",
     "https://www.norvi.example/support/driver-shows-disconnected"},
    {"ZButtonUI_NoSignal", "无信号？", "https://www.norvi.example.cn/help/repair/no-signal",
     "https://www.norvi.example/support/pen-display-black-screen"},
    {"ZButtonUI_Contact", "联系我们", "https://www.norvi.example.cn/service/warranty",
     "https://www.norvi.example/contact"},
};

bool IsChineseLanguage(const QString& language) {
  return language == QLatin1String("CN") || language == QLatin1String("TCN");
}

}  // namespace

// Picks the address by link name and language, with "CN" and "TCN" leading to the Chinese site and
// other languages to the international one. An unknown name gives an empty string, which
// OnBtnClicked takes as nothing to open.
QString HelpLinkUrl(const QString& linkName, const QString& language) {
  for (const HelpLink& link : kHelpLinks) {
    if (linkName == QLatin1String(link.name))
      return QString::fromUtf8(IsChineseLanguage(language) ? link.chineseUrl : link.otherUrl);
  }
  return {};
}

ZDisconnectedPage::ZDisconnectedPage(IDesktop& desktop, QWidget& owner, QWidget* parent)
    : QWidget(parent), m_Desktop(desktop), m_Owner(owner) {
  ICmdMsgHandler::Register(this, &CallHandlerOnCmdMsg);
  InitUI();
}

ZDisconnectedPage::~ZDisconnectedPage() { ICmdMsgHandler::Unregister(this); }

// The page takes part in command messages but reacts to none of them.
void ZDisconnectedPage::OnCmdMsg(QString, const CmdMsgParam&) {}

void ZDisconnectedPage::InitUI() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* box = new ZVBoxUI();
  layout->addWidget(box);
  box->Add(CreateTitleBar());
  box->Add(CreateHintArea());
  box->Add(CreateHelpLinks());
  box->AddSpace(40);
}

ZHBoxUI* ZDisconnectedPage::CreateTitleBar() { return CreateDeviceTopBar(m_Owner, false); }

ZVBoxUI* ZDisconnectedPage::CreateHintArea() {
  auto* area = new ZVBoxUI();
  area->AddStretch();
  const QImage picture = GetSkinImage(QStringLiteral("unconnected.png"));
  auto* view = new ZImgView(nullptr, &picture);
  view->setObjectName(QStringLiteral("ZImgView_Unconnected"));
  view->mode = ZImgView::kFit;
  view->fillColor = Qt::transparent;
  // Without a picture the view shrinks to nothing, and the hint text alone sits between the
  // stretches.
  view->setFixedHeight(picture.isNull() ? 0 : picture.height());
  area->Add(view);
  area->Add(CreateLabel(QStringLiteral("ZLabelUI_Unconnected"), QStringLiteral("设备未连接"), kHintGrey, 2, 0, 18));
  area->AddStretch();
  return area;
}

ZHBoxUI* ZDisconnectedPage::CreateHelpLinks() {
  auto* row = new ZHBoxUI();
  row->setFixedHeight(16);
  row->AddStretch();
  bool first = true;
  for (const HelpLink& link : kHelpLinks) {
    // The gap goes before each link but the first, so three links have two gaps of 60 and the
    // stretches at both ends keep the row centred.
    if (!first) row->AddSpace(kLinkGap);
    first = false;
    const QString text = QString::fromUtf8(link.text);
    ZButton* button = CreateButton(QLatin1String(link.name), text, Colors().Color_Norvi, 0, 100, 16);
    // Replaces the provisional width of 100 by that of the translated text in the button's own
    // font, so the clickable area ends close to the words.
    button->setFixedWidth(GetTextExtent(Translate(text), *GetFont(0)).width() + 5);
    button->hotTextColor = QColor::fromRgba(kLinkHot);
    connect(button, &ZButton::Clicked, this, &ZDisconnectedPage::OnBtnClicked);
    row->Add(button);
  }
  row->AddStretch();
  return row;
}

void ZDisconnectedPage::OnBtnClicked(ZButton* button) {
  if (!button) return;
  // The language is read at each click, so a language change takes effect without rebuilding the
  // buttons.
  const QString url = HelpLinkUrl(button->objectName(), GetLanguage());
  if (url.isEmpty()) return;
  m_Desktop.OpenUrl(QUrl(url, QUrl::TolerantMode));  // the outcome is not reported
}

}  // namespace penpanel
