#pragma once

// A window that hosts one preference pane as the settings sheet will: the
// pane fills the area under the sheet's header, and Escape, unless the pane
// takes it, closes the sheet (counted here).
#include "MainWindowFixture.h"
#include "tollisApp.h"

#include <TestEnvironment.h>

#include <QCoreApplication>
#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTranslator>

namespace tollis::test {

class PreferencePaneHost
{
public:
    PreferencePaneHost() { app::tollisApp::prepareProcess(); }
    ~PreferencePaneHost() { QCoreApplication::removeTranslator(&m_translator); }

    // Shows `paneType` (a QML type of the Tollis module) in English or
    // Spanish ("en", "es"); false when it cannot.
    bool open(const QString &paneType, const QString &language = QStringLiteral("en"))
    {
        if (!setLanguage(language))
            return false;
        const QString path = testHome() + QStringLiteral("/PaneHost.qml");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(QStringLiteral(R"(
import QtQuick
import QtQuick.Controls
import Tollis

Item {
    id: host
    width: 900
    height: 740
    property int sheetEscapes: 0

    Shortcut {
        sequences: [StandardKey.Cancel]
        onActivated: host.sheetEscapes += 1
    }

    %1 {
        objectName: "hostedPane"
        anchors.fill: parent
        focus: true
    }
}
)")
                       .arg(paneType)
                       .toUtf8());
        file.close();
        app::tollisApp::prepareEngine(*m_view.engine());
        m_view.setSource(QUrl::fromLocalFile(path));
        if (m_view.status() != QQuickView::Ready) {
            ADD_FAILURE() << qPrintable(m_view.errors().value(0).toString());
            return false;
        }
        m_view.show();
        m_view.requestActivate();
        return QTest::qWaitForWindowActive(&m_view, tollis::test::waitLimitMs) && waitUntilLaidOut(&m_view);
    }

    bool setLanguage(const QString &language)
    {
        QCoreApplication::removeTranslator(&m_translator);
        if (!m_translator.load(QStringLiteral(":/i18n/tollis_") + language + QStringLiteral(".qm")))
            return false;
        QCoreApplication::installTranslator(&m_translator);
        m_view.engine()->retranslate();
        return true;
    }

    [[nodiscard]] QQuickView &view() { return m_view; }
    [[nodiscard]] QQuickItem *pane() const { return item(QStringLiteral("hostedPane")); }
    [[nodiscard]] QQuickItem *item(const QString &name) const { return findItem(m_view.rootObject(), name); }
    [[nodiscard]] int sheetEscapes() const { return m_view.rootObject()->property("sheetEscapes").toInt(); }
    template<typename ViewModel>
    [[nodiscard]] ViewModel *viewModel() const
    {
        return pane() ? pane()->property("viewModel").value<ViewModel *>() : nullptr;
    }

private:
    QTranslator m_translator;
    QQuickView m_view;
};

} // namespace tollis::test
