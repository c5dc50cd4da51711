// A tool program's skin archive as any bytes: opened by the paint manager,
// every entry read and decoded as a picture, as painting asks for them.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "dui/paint_manager.h"
#include "dui/resource_zip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
  dui::ResourceZip zip;
  const bool open = zip.Open(bytes);
  dui::CPaintManagerUI pm;
  if (pm.SetResourceZip(bytes) != open) std::abort();
  if (!open) return 0;
  for (const QString& name : zip.Names()) {
    const QByteArray entry = zip.Read(name);
    if (entry.size() > dui::kMaxResourceEntry) std::abort();
    pm.GetImage(name);
  }
  pm.GetImage(QStringLiteral("UI\\bk.png"));
  return 0;
}
