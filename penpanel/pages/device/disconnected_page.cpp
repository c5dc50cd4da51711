#include "penpanel/pages/device/disconnected_page.h"

#include <QDesktopServices>
#include <QUrl>

namespace penpanel {

namespace {
class DesktopUrlOpener : public IUrlOpener {
 public:
  void Open(const QUrl& url) override { QDesktopServices::openUrl(url); }
};
DesktopUrlOpener g_DesktopOpener;
IUrlOpener* g_Opener = &g_DesktopOpener;
}  // namespace

IUrlOpener& GetUrlOpener() { return *g_Opener; }
void SetUrlOpener(IUrlOpener* opener) { g_Opener = opener ? opener : &g_DesktopOpener; }
QString HelpLinkUrl(const QString&, const QString&) { return {}; }

ZDisconnectedPage::ZDisconnectedPage(QWidget* parent) : QWidget(parent) { ICmdMsgHandler::Register(this, &CallHandlerOnCmdMsg); }
ZDisconnectedPage::~ZDisconnectedPage() { ICmdMsgHandler::Unregister(this); }
void ZDisconnectedPage::OnCmdMsg(QString, const CmdMsgParam&) {}
void ZDisconnectedPage::OnBtnClicked(ZButton*) {}

}  // namespace penpanel
