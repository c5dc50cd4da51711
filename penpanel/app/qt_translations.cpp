#include "penpanel/app/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "penpanel/base/app_log.h"

namespace penpanel {
namespace {

struct LanguageLocale {
  const char* language;
  const char* locale;
};

constexpr LanguageLocale kLocales[] = {
    {"CN", "zh_CN"},      {"TCN", "zh_TW"},     {"Japan", "ja"},   {"Korean", "ko"},    {"English", "en"},
    {"French", "fr"},     {"German", "de"},     {"Russian", "ru"}, {"Polish", "pl"},    {"Indonesia", "id"},
    {"Italian", "it"},    {"Portu", "pt_BR"},   {"Spaish", "es"},  {"Arabic", "ar"},    {"Dutch", "nl"},
    {"Malaysian", "ms"},  {"Swedish", "sv"},
};

}  // namespace

QString QtLocaleName(const QString& language) {
  for (const LanguageLocale& l : kLocales)
    if (language.compare(QLatin1String(l.language), Qt::CaseInsensitive) == 0) return QLatin1String(l.locale);
  return {};
}

bool LoadQtTranslations(QTranslator& translator, const QString& language) {
  const QString locale = QtLocaleName(language.trimmed());
  const QString folder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
  // "qt_<locale>" gathers the catalogues of every Qt module.
  if (locale.isEmpty() || !translator.load(QLocale(locale), QStringLiteral("qt"), QStringLiteral("_"), folder)) {
    TheLogFile().WriteLog(QStringLiteral("no Qt translations for %1 in %2").arg(language, folder));
    return false;
  }
  QCoreApplication::installTranslator(&translator);
  TheLogFile().WriteLog(QStringLiteral("Qt translations for %1: %2").arg(language, translator.filePath()));
  return true;
}

}  // namespace penpanel
