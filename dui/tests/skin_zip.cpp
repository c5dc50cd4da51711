#include "dui/tests/skin_zip.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <minizip/zip.h>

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
  QTemporaryDir dir;
  const QString path = dir.filePath("skin.zip");
  zipFile z = zipOpen64(path.toUtf8().constData(), APPEND_STATUS_CREATE);
  if (!z) return {};
  for (const auto& [name, bytes] : entries) {
    zip_fileinfo info{};
    zipOpenNewFileInZip64(z, name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                          Z_DEFAULT_COMPRESSION, 0);
    zipWriteInFileInZip(z, bytes.constData(), static_cast<unsigned>(bytes.size()));
    zipCloseFileInZip(z);
  }
  zipClose(z, nullptr);
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

}  // namespace dui_test
