#pragma once
// The data pack "data.rs" of the program folder: device descriptions,
// default configurations, the translation table and device pictures.

#include "penpanel/base/res_pack.h"

#include <QImage>
#include <QString>

#include <memory>

namespace penpanel {

inline constexpr const char* kDataPackFile = "data.rs";
inline constexpr const char* kResPackFile = "Res.rs";

// Opens "<program folder>/data.rs" unless the data pack is open already.
void OpenDataPack();
// The process's data pack: the installed one (see installed_service.h).
void InstallDataPack(ZResPack* pack);
ZResPack& TheDataPack();
using InstalledDataPack = ScopedService<ZResPack, &InstallDataPack>;
// Always an image; a null one when the entry is missing or no image.
std::unique_ptr<QImage> LoadDataPackImage(const QString& name);

}  // namespace penpanel
