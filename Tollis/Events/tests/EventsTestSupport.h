#pragma once

#include <QCoreApplication>
#include <QLocale>
#include <QString>
#include <QTranslator>

#include <gtest/gtest.h>

namespace tollis::test {

// The application's tables and a locale for the life of a test: "en_US"
// with the English table, "es_MX" with the Spanish one, and so on.
class LocaleAndTables
{
public:
    explicit LocaleAndTables(const QString &locale)
        : m_previous(QLocale())
    {
        QLocale::setDefault(QLocale(locale));
        const QString table = QLocale(locale).language() == QLocale::Spanish ? QStringLiteral(":/i18n/tollis_es.qm")
                                                                             : QStringLiteral(":/i18n/tollis_en.qm");
        EXPECT_TRUE(m_translator.load(table)) << table.toStdString();
        QCoreApplication::installTranslator(&m_translator);
    }
    ~LocaleAndTables()
    {
        QCoreApplication::removeTranslator(&m_translator);
        QLocale::setDefault(m_previous);
    }
    LocaleAndTables(const LocaleAndTables &) = delete;
    LocaleAndTables &operator=(const LocaleAndTables &) = delete;

private:
    QLocale m_previous;
    QTranslator m_translator;
};

} // namespace tollis::test
