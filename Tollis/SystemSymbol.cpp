#include "SystemSymbol.h"

#include <QFile>
#include <QRegularExpression>

namespace tollis::app {

namespace {
const QString iconFolder = QStringLiteral(":/Tollis/icons/");
}

SystemSymbol::SystemSymbol(QObject *parent)
    : QObject(parent)
{
}

QUrl SystemSymbol::url(const QString &name)
{
    // Names are symbol names from the code, but keep them to plain file
    // names all the same.
    static const QRegularExpression plain(QStringLiteral("^[a-z0-9.]+$"));
    QString file = QStringLiteral("questionmark.square");
    if (plain.match(name).hasMatch() && QFile::exists(iconFolder + name + QStringLiteral(".svg")))
        file = name;
    return QUrl(QStringLiteral("qrc") + iconFolder + file + QStringLiteral(".svg"));
}

} // namespace tollis::app
