#pragma once
// The skin pictures the device detail page draws again on every refresh,
// decoded once per skin folder by the skin look-up.

#include "penpanel/widgets/skin_lookup.h"

#include <QImage>
#include <QString>

#include <memory>

namespace penpanel {

std::unique_ptr<QImage> CachedSkinImagePtr(const QString& name);  // null when missing

}  // namespace penpanel
