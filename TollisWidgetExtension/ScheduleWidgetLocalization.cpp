/*
 * Loads the locale's translator from resources, falling back to the English table. It then swaps
 * the new translator in for the one a previous call installed, which the static QPointer
 * remembers.
 */
#include "ScheduleWidgetLocalization.h"

#include <MeetingsLocalization.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTranslator>

namespace tollis::widget {

bool ScheduleWidgetLocalization::install(const QLocale &locale)
{
    meetings::MeetingsLocalization::install(locale);
    static QPointer<QTranslator> installed;
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(locale, QStringLiteral("tollis-widget"), QStringLiteral("_"), QStringLiteral(":/i18n"))
        && !translator->load(QStringLiteral(":/i18n/tollis-widget_en.qm"))) {
        // On failure the earlier translator, if any, stays installed.
        delete translator;
        return false;
    }
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

} // namespace tollis::widget
