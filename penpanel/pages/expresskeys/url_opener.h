#pragma once
// Where the express-key pages open addresses (the manual link): the desktop's
// default handler unless a test put its own opener in place.

#include <QUrl>

namespace penpanel {

class IUrlOpener {
 public:
  virtual ~IUrlOpener() = default;
  // Opens the address; false when nothing could open it.
  virtual bool Open(const QUrl& url) = 0;
};

// The opener in use; the desktop's (QDesktopServices) unless one is set.
IUrlOpener& ExpressKeyUrlOpener();
// Puts `opener` in place (null: the desktop's again); the caller keeps it alive.
void SetExpressKeyUrlOpener(IUrlOpener* opener);

}  // namespace penpanel
