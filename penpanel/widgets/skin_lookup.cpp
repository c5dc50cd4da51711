#include "penpanel/widgets/skin_lookup.h"

#include "penpanel/base/res_pack.h"

namespace penpanel {
namespace {

struct SkinState {
  QString folder;
  TextTranslateHook translate;
  PropertyDestroyHook destroyed;
};

SkinState& State() {
  static SkinState state;
  return state;
}

QString InFolder(const QString& name) { return State().folder + name; }

}  // namespace

bool OpenSkinPack(const QString& path) { return TheResPack().Open(path); }

void SetSkinFolder(const QString& prefix) { State().folder = prefix; }

QString GetSkinFolder() { return State().folder; }

std::unique_ptr<QImage> LoadSkinImage(const QString& name) {
  auto image = TheResPack().LoadImage(name);
  if (image && !image->isNull()) return image;
  return TheResPack().LoadImage(InFolder(name));
}

QImage GetSkinImage(const QString& name) {
  QImage image = TheResPack().LoadQImage(name);
  return image.isNull() ? TheResPack().LoadQImage(InFolder(name)) : image;
}

Json::Value GetSkinJson(const QString& name) {
  Json::Value v = TheResPack().ReadJson(name);
  return v.isNull() ? TheResPack().ReadJson(InFolder(name)) : v;
}

QIcon GetSkinIcon(const QString& name) {
  QIcon icon = TheResPack().LoadIcon(name);
  return icon.isNull() ? TheResPack().LoadIcon(InFolder(name)) : icon;
}

std::unique_ptr<QIcon> LoadSkinIcon(const QString& name) {
  QIcon icon = GetSkinIcon(name);
  return icon.isNull() ? nullptr : std::make_unique<QIcon>(icon);
}

bool ReadSkinFile(const QString& name, QByteArray& out) {
  out = TheResPack().ReadFile(name);
  return !out.isEmpty();
}

void SetTextTranslateHook(TextTranslateHook hook) { State().translate = std::move(hook); }

void SetPropertyDestroyHook(PropertyDestroyHook hook) { State().destroyed = std::move(hook); }

QString TranslateControlText(const void* owner, const QString& source) {
  return State().translate ? State().translate(owner, source) : source;
}

void NotifyPropertyDestroyed(const void* owner) {
  if (State().destroyed) State().destroyed(owner);
}

}  // namespace penpanel
