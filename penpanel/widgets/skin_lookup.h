#pragma once
// Skin look-ups: entries of the resource pack (Res.rs) by their own name
// first, then under the current skin folder ("skin/UI/" or
// "skin/UI_light/"); and the toolkit's text-translation hooks. The folder,
// the hooks and the decoded skin pictures belong to one ZSkinLookup the
// application installs; the free functions forward to it.

#include "penpanel/base/installed_service.h"

#include <json/value.h>

#include <QByteArray>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>

namespace penpanel {

// The toolkit passes every control text through the translation hook, with
// the control's property record as the owner, and reports destroyed records.
using TextTranslateHook = std::function<QString(const void* owner, const QString& source)>;
using PropertyDestroyHook = std::function<void(const void* owner)>;

class ZSkinLookup {
 public:
  void SetFolder(const QString& prefix) { m_Folder = prefix; }
  const QString& Folder() const { return m_Folder; }
  // The entry by its own name, else under this look-up's folder (null when both miss).
  QImage Image(const QString& name) const;
  // Image(name) decoded once per folder and name.
  const QImage& CachedImage(const QString& name);
  // The icon by its own name, else under this look-up's folder, read once per folder and name.
  const QIcon& CachedIcon(const QString& name);

  void SetTranslateHook(TextTranslateHook hook) { m_Translate = std::move(hook); }
  void SetDestroyHook(PropertyDestroyHook hook) { m_Destroyed = std::move(hook); }
  QString Translate(const void* owner, const QString& source) const;
  void NotifyDestroyed(const void* owner) const;

 private:
  QString m_Folder;
  TextTranslateHook m_Translate;
  PropertyDestroyHook m_Destroyed;
  QHash<QString, QImage> m_Pictures;
  QHash<QString, QIcon> m_Icons;
};

void InstallSkinLookup(ZSkinLookup* lookup);
// The installed one; aborts while none is.
ZSkinLookup& TheSkinLookup();
using InstalledSkinLookup = ScopedService<ZSkinLookup, &InstallSkinLookup>;

bool OpenSkinPack(const QString& path);
void SetSkinFolder(const QString& prefix);
QString GetSkinFolder();
std::unique_ptr<QImage> LoadSkinImage(const QString& name);  // null when both miss
QImage GetSkinImage(const QString& name);
// GetSkinImage decoded once per skin folder and name.
const QImage& CachedSkinImage(const QString& name);
Json::Value GetSkinJson(const QString& name);
QIcon GetSkinIcon(const QString& name);
std::unique_ptr<QIcon> LoadSkinIcon(const QString& name);
bool ReadSkinFile(const QString& name, QByteArray& out);  // no skin-folder attempt

void SetTextTranslateHook(TextTranslateHook hook);
void SetPropertyDestroyHook(PropertyDestroyHook hook);
// What the toolkit calls: the text to show (the source when no hook is set),
// and the destruction notice.
QString TranslateControlText(const void* owner, const QString& source);
void NotifyPropertyDestroyed(const void* owner);

}  // namespace penpanel
