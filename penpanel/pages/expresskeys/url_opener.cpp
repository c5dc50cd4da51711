/*
 * Sends page links to the desktop's handler or to a substitute, held as a plain pointer, so null
 * brings the desktop's back.
 */
#include "penpanel/pages/expresskeys/url_opener.h"

#include <QDesktopServices>

namespace penpanel {
namespace {

class DesktopUrlOpener : public IUrlOpener {
 public:
  bool Open(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

DesktopUrlOpener g_DesktopOpener;
IUrlOpener* g_Opener = nullptr;

}  // namespace

IUrlOpener& ExpressKeyUrlOpener() { return g_Opener ? *g_Opener : g_DesktopOpener; }
void SetExpressKeyUrlOpener(IUrlOpener* opener) { g_Opener = opener; }

}  // namespace penpanel
