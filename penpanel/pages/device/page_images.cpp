#include "penpanel/pages/device/page_images.h"

namespace penpanel {

std::unique_ptr<QImage> CachedSkinImagePtr(const QString& name) {
  const QImage& image = CachedSkinImage(name);
  return image.isNull() ? nullptr : std::make_unique<QImage>(image);
}

}  // namespace penpanel
