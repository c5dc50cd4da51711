#include "penpanel/pages/device/page_images.h"

#include "penpanel/base/data_pack.h"
#include "penpanel/widgets/skin_lookup.h"

#include <QHash>

namespace penpanel {

const QImage& CachedSkinImage(const QString& name) {
  static QHash<QString, QImage> cache;
  const QString key = GetSkinFolder() + name;
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.insert(key, GetSkinImage(name));
  return *it;
}

std::unique_ptr<QImage> CachedSkinImagePtr(const QString& name) {
  const QImage& image = CachedSkinImage(name);
  return image.isNull() ? nullptr : std::make_unique<QImage>(image);
}

const QImage& CachedDataImage(const QString& name) {
  static QHash<QString, QImage> cache;
  auto it = cache.find(name);
  if (it == cache.end()) {
    std::unique_ptr<QImage> image = LoadDataPackImage(name);
    it = cache.insert(name, image ? *image : QImage());
  }
  return *it;
}

}  // namespace penpanel
