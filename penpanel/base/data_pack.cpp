#include "penpanel/base/data_pack.h"

#include "penpanel/base/app_dirs.h"

namespace penpanel {

namespace {
ServiceSlot<ZResPack> g_DataPack("the data pack (data.rs)");
}  // namespace

void InstallDataPack(ZResPack* pack) { g_DataPack.Install(pack); }

ZResPack& TheDataPack() { return g_DataPack.Get(); }

void OpenDataPack() {
  if (!TheDataPack().IsOpen()) TheDataPack().Open(GetAppDir() + QChar('/') + QString(kDataPackFile));
}

std::unique_ptr<QImage> LoadDataPackImage(const QString& name) {
  auto image = TheDataPack().LoadImage(name);
  return image ? std::move(image) : std::make_unique<QImage>();
}

}  // namespace penpanel
