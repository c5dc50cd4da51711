#pragma once
// The pictures the device detail page draws again on every refresh, decoded
// once per skin folder (skin pictures) or per name (data pictures).

#include <QImage>
#include <QString>

#include <memory>

namespace penpanel {

const QImage& CachedSkinImage(const QString& name);
std::unique_ptr<QImage> CachedSkinImagePtr(const QString& name);  // null when missing
const QImage& CachedDataImage(const QString& name);

}  // namespace penpanel
