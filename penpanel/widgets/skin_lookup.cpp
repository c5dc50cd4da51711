#include "penpanel/widgets/skin_lookup.h"

#include "penpanel/base/res_pack.h"

namespace penpanel {
namespace {

ServiceSlot<ZSkinLookup> g_SkinLookup("the skin look-up (ZSkinLookup)");

QString InFolder(const QString& name) { return TheSkinLookup().Folder() + name; }

}  // namespace

QImage ZSkinLookup::Image(const QString& name) const {
  QImage image = TheResPack().LoadQImage(name);
  return image.isNull() ? TheResPack().LoadQImage(m_Folder + name) : image;
}

const QImage& ZSkinLookup::CachedImage(const QString& name) {
  const QString key = m_Folder + name;
  auto it = m_Pictures.find(key);
  if (it == m_Pictures.end()) it = m_Pictures.insert(key, Image(name));
  return *it;
}

const QIcon& ZSkinLookup::CachedIcon(const QString& name) {
  const QString key = m_Folder + name;
  auto it = m_Icons.find(key);
  if (it == m_Icons.end()) {
    QIcon icon = TheResPack().LoadIcon(name);
    it = m_Icons.insert(key, icon.isNull() ? TheResPack().LoadIcon(key) : icon);
  }
  return *it;
}

QString ZSkinLookup::Translate(const void* owner, const QString& source) const {
  return m_Translate ? m_Translate(owner, source) : source;
}

void ZSkinLookup::NotifyDestroyed(const void* owner) const {
  if (m_Destroyed) m_Destroyed(owner);
}

void InstallSkinLookup(ZSkinLookup* lookup) { g_SkinLookup.Install(lookup); }

ZSkinLookup& TheSkinLookup() { return g_SkinLookup.Get(); }

bool OpenSkinPack(const QString& path) { return TheResPack().Open(path); }

void SetSkinFolder(const QString& prefix) { TheSkinLookup().SetFolder(prefix); }

QString GetSkinFolder() { return TheSkinLookup().Folder(); }

std::unique_ptr<QImage> LoadSkinImage(const QString& name) {
  auto image = TheResPack().LoadImage(name);
  if (image && !image->isNull()) return image;
  return TheResPack().LoadImage(InFolder(name));
}

QImage GetSkinImage(const QString& name) { return TheSkinLookup().Image(name); }

const QImage& CachedSkinImage(const QString& name) { return TheSkinLookup().CachedImage(name); }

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

void SetTextTranslateHook(TextTranslateHook hook) { TheSkinLookup().SetTranslateHook(std::move(hook)); }

void SetPropertyDestroyHook(PropertyDestroyHook hook) { TheSkinLookup().SetDestroyHook(std::move(hook)); }

QString TranslateControlText(const void* owner, const QString& source) {
  return TheSkinLookup().Translate(owner, source);
}

// A record that outlives the look-up (a widget deleted at the process's end) has no one to tell.
void NotifyPropertyDestroyed(const void* owner) {
  if (const ZSkinLookup* lookup = g_SkinLookup.Find()) lookup->NotifyDestroyed(owner);
}

}  // namespace penpanel
