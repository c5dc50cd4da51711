#pragma once
// Skin look-ups: entries of the resource pack (Res.rs) by their own name
// first, then under the current skin folder ("skin/UI/" or
// "skin/UI_light/"); and the toolkit's text-translation hooks.

#include <json/value.h>

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>

namespace penpanel {

bool OpenSkinPack(const QString& path);
void SetSkinFolder(const QString& prefix);
QString GetSkinFolder();
std::unique_ptr<QImage> LoadSkinImage(const QString& name);  // null when both miss
QImage GetSkinImage(const QString& name);
Json::Value GetSkinJson(const QString& name);
QIcon GetSkinIcon(const QString& name);
std::unique_ptr<QIcon> LoadSkinIcon(const QString& name);
bool ReadSkinFile(const QString& name, QByteArray& out);  // no skin-folder attempt

// The toolkit passes every control text through the translation hook, with
// the control's property record as the owner, and reports destroyed records.
using TextTranslateHook = std::function<QString(const void* owner, const QString& source)>;
using PropertyDestroyHook = std::function<void(const void* owner)>;
void SetTextTranslateHook(TextTranslateHook hook);
void SetPropertyDestroyHook(PropertyDestroyHook hook);
// What the toolkit calls: the text to show (the source when no hook is set),
// and the destruction notice.
QString TranslateControlText(const void* owner, const QString& source);
void NotifyPropertyDestroyed(const void* owner);

}  // namespace penpanel
