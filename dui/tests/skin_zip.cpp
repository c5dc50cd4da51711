#include "dui/tests/skin_zip.h"

#include <QBuffer>
#include <QImage>

#include "foundation/zip_archive.h"

namespace dui_test {

QByteArray PngBytes(const QSize& size, const QColor& color) {
  QImage img(size, QImage::Format_ARGB32);
  img.fill(color);
  QByteArray out;
  QBuffer buf(&out);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return out;
}

QByteArray MakeZip(const std::vector<std::pair<QString, QByteArray>>& entries) {
  foundation::ZipWriter zip;
  if (!zip.CreateMemory()) return {};
  for (const auto& [name, bytes] : entries)
    zip.Add(name.toStdString(), {bytes.constData(), static_cast<size_t>(bytes.size())}, {});
  if (!zip.Close()) return {};
  return QByteArray(zip.MemoryBytes().data(), static_cast<int>(zip.MemoryBytes().size()));
}

}  // namespace dui_test
