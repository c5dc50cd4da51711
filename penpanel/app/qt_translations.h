#pragma once
// Qt's own texts (file dialogs, message-box buttons) in the application's
// language, from the translations Qt installs (Debian: qttranslations5-l10n).

#include <QString>

class QTranslator;

namespace penpanel {

// The locale name of one of the application's language names ("CN" ->
// "zh_CN"); empty for a name it does not know.
QString QtLocaleName(const QString& language);

// Loads Qt's translations for `language` into `translator` and installs it;
// logs and returns false when there are none for it.
bool LoadQtTranslations(QTranslator& translator, const QString& language);

}  // namespace penpanel
