/*
 * Loads the meetings translation for a locale, or else the English table, and swaps it in for the
 * one this method installed last.
 */
#include "MeetingsLocalization.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTranslator>

namespace tollis::meetings {

bool MeetingsLocalization::install(const QLocale &locale)
{
    static QPointer<QTranslator> installed;
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(locale, QStringLiteral("meetings"), QStringLiteral("_"), QStringLiteral(":/i18n"))
        && !translator->load(QStringLiteral(":/i18n/meetings_en.qm"))) {
        delete translator;
        return false;
    }
    // The old table is removed only after a new one has loaded, so a failed call leaves it in
    // place.
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

} // namespace tollis::meetings
