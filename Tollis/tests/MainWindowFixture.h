#pragma once

// The real application window for window tests of every screen: start-up
// with the given services, the main window on the test command's display,
// items found by object name, pictures kept as build artifacts; and small
// host windows for views tested on their own.
#include "QuickTestHelpers.h"
#include "tollisApp.h"

#include <TestEnvironment.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace tollis::test {

// Saves a picture of `window` as <artifacts>/<name>.png for people to look
// at, once what the test did last is laid out.
inline void saveArtifact(QQuickWindow *window, const QString &name)
{
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitUntilLaidOut(window));
    QDir().mkpath(QStringLiteral(TOLLIS_ARTIFACTS_DIR));
    const QImage picture = window->grabWindow();
    ASSERT_FALSE(picture.isNull());
    ASSERT_TRUE(picture.save(QStringLiteral(TOLLIS_ARTIFACTS_DIR "/") + name + QStringLiteral(".png")));
}

// Shows `qml` (a small host of the views under test, written to the test's
// folder as `fileName`) in `view`, made active so it has the keyboard and
// laid out; false (with the QML error as a failure) when it does not load.
inline bool showHost(QQuickView &view, const char *qml, const QString &fileName, const QVariantMap &initial = {})
{
    const QString path = testHome() + QLatin1Char('/') + fileName;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(qml) < 0) {
        ADD_FAILURE() << "cannot write " << qPrintable(path);
        return false;
    }
    file.close();
    // The application's Controls style, as the real window has it.
    app::tollisApp::prepareProcess();
    app::tollisApp::prepareEngine(*view.engine());
    view.setInitialProperties(initial);
    view.setSource(QUrl::fromLocalFile(path));
    if (view.status() != QQuickView::Ready) {
        ADD_FAILURE() << qPrintable(view.errors().value(0).toString());
        return false;
    }
    view.show();
    view.requestActivate();
    return QTest::qWaitForWindowActive(&view, waitLimitMs) && waitUntilLaidOut(&view);
}

class MainWindowFixture : public testing::Test
{
protected:
    void SetUp() override { app::tollisApp::prepareProcess(); }

    void TearDown() override
    {
        if (m_window)
            m_window->close();
        m_engine.reset();
        m_app.reset();
    }

    // Starts the application with `services` and shows its main window,
    // laid out.
    QQuickWindow *open(app::tollisApp::Services services = app::tollisApp::liveServices())
    {
        m_app = std::make_unique<app::tollisApp>(std::move(services));
        m_engine = std::make_unique<QQmlApplicationEngine>();
        if (!m_app->showMainWindow(*m_engine) || m_engine->rootObjects().isEmpty())
            return nullptr;
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
        if (!m_window || !QTest::qWaitForWindowExposed(m_window, waitLimitMs) || !waitUntilLaidOut(m_window))
            return nullptr;
        return m_window;
    }

    [[nodiscard]] QQuickItem *root() const { return m_window ? m_window->contentItem() : nullptr; }
    [[nodiscard]] QQuickItem *item(const QString &name) const { return findItem(root(), name); }

    // Waits until the item named `name` is shown; null when it never is.
    QQuickItem *waitForItem(const QString &name, int timeoutMs = waitLimitMs) const
    {
        QQuickItem *found = nullptr;
        waitUntil([&] { return isShown(found = item(name)); }, timeoutMs);
        return isShown(found) ? found : nullptr;
    }

    // Selects a sidebar row by its symbol name ("calendar", "checklist",
    // "book.closed") with a click, as a user would.
    void selectSidebarRow(const QString &symbol)
    {
        QQuickItem *row = waitForItem(QStringLiteral("sidebarRow-") + symbol);
        ASSERT_TRUE(row) << qPrintable(symbol);
        clickCentre(m_window, row);
    }

    std::unique_ptr<app::tollisApp> m_app;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
};

} // namespace tollis::test
