// The shared delete confirmation, hosted by a tiny view with the real
// component: what the buttons and the backdrop do, with and without the
// loading flag, and how the title is looked up.
#include "tollisApp.h"

#include <TestEnvironment.h>

#include <QDir>
#include <QFile>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QTranslator>
#include <QtQml/QQmlExtensionPlugin>

#include "QuickTestHelpers.h"

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(TollisPlugin)

using tollis::test::findItem;

namespace {

// The host keeps the counts and the flag, as a screen would.
const char hostQml[] = R"(
import QtQuick
import Tollis

Item {
    width: 640
    height: 480
    property int confirms: 0
    property int cancels: 0
    property bool loading: false
    property string question: "short"

    DeleteConfirmationOverlayView {
        objectName: "overlay"
        iconSystemName: "trash"
        title: parent.question
        confirmTitleKey: "common-close-button"
        cancelTitleKey: "no-such-key-in-the-tables"
        tint: "#FF3B30"
        isLoading: parent.loading
        onConfirm: parent.confirms += 1
        onCancel: parent.cancels += 1
    }
}
)";

void click(QQuickView &view, QQuickItem *item)
{
    tollis::test::clickCentre(&view, item);
}

class DeleteConfirmationOverlayViewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_translator.load(QStringLiteral(":/i18n/tollis_en.qm")));
        QCoreApplication::installTranslator(&m_translator);

        const QString path = tollis::test::testHome() + QStringLiteral("/Host.qml");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(hostQml);
        file.close();
        tollis::app::tollisApp::prepareEngine(*m_view.engine());
        m_view.setSource(QUrl::fromLocalFile(path));
        ASSERT_EQ(m_view.status(), QQuickView::Ready) << qPrintable(m_view.errors().value(0).toString());
        m_view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
        m_host = m_view.rootObject();
        m_confirm = findItem(m_host, QStringLiteral("deleteConfirmationConfirm"));
        m_cancel = findItem(m_host, QStringLiteral("deleteConfirmationCancel"));
        m_title = findItem(m_host, QStringLiteral("deleteConfirmationTitle"));
        m_card = findItem(m_host, QStringLiteral("deleteConfirmationCard"));
        ASSERT_TRUE(m_confirm && m_cancel && m_title && m_card);
    }

    void clickBackdrop()
    {
        QTest::mouseClick(&m_view, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    }

    int count(const char *name) const { return m_host->property(name).toInt(); }

    QTranslator m_translator;
    QQuickView m_view;
    QQuickItem *m_host = nullptr;
    QQuickItem *m_confirm = nullptr;
    QQuickItem *m_cancel = nullptr;
    QQuickItem *m_title = nullptr;
    QQuickItem *m_card = nullptr;
};

TEST_F(DeleteConfirmationOverlayViewTest, buttonsAndBackdropRunTheHostsActions)
{
    EXPECT_EQ(m_card->width(), 260);
    // A key shows its text; a text that is no key shows itself.
    EXPECT_EQ(m_confirm->property("text").toString(), QStringLiteral("Close"));
    EXPECT_EQ(m_cancel->property("text").toString(), QStringLiteral("no-such-key-in-the-tables"));
    EXPECT_EQ(m_title->property("text").toString(), QStringLiteral("short"));

    click(m_view, m_confirm);
    click(m_view, m_cancel);
    clickBackdrop();
    click(m_view, m_card); // the card itself is no backdrop
    EXPECT_EQ(count("confirms"), 1);
    EXPECT_EQ(count("cancels"), 2);
}

TEST_F(DeleteConfirmationOverlayViewTest, whileLoadingOnlyTheBackdropCancels)
{
    m_host->setProperty("loading", true);
    EXPECT_FALSE(m_confirm->isEnabled());
    EXPECT_FALSE(m_cancel->isEnabled());
    EXPECT_TRUE(m_confirm->property("text").toString().isEmpty()) << "the spinner stands in for the label";
    EXPECT_EQ(m_cancel->property("text").toString(), QStringLiteral("no-such-key-in-the-tables"));

    click(m_view, m_confirm);
    click(m_view, m_cancel);
    clickBackdrop();
    EXPECT_EQ(count("confirms"), 0);
    EXPECT_EQ(count("cancels"), 1);

    m_host->setProperty("loading", false);
    EXPECT_EQ(m_confirm->property("text").toString(), QStringLiteral("Close"));
    click(m_view, m_confirm);
    EXPECT_EQ(count("confirms"), 1);
}

TEST_F(DeleteConfirmationOverlayViewTest, longTitleWrapsInsideTheCardWhichGrows)
{
    const qreal shortHeight = m_card->height();
    const QString question = QStringLiteral("¿Eliminar la lista «Preparación del lanzamiento del segundo trimestre» "
                                            "con todas sus tareas? <b>Esto no se puede deshacer.</b>");
    m_host->setProperty("question", question);
    EXPECT_EQ(m_title->property("text").toString(), question) << "shown unchanged, as plain text";
    // The layout settles on the next polish.
    EXPECT_TRUE(tollis::test::waitUntil([&] { return m_card->height() > shortHeight + 20; })) << m_card->height();
    EXPECT_EQ(m_card->width(), 260);
    EXPECT_LE(m_title->width(), 260 - 2 * 24);

    QDir().mkpath(QStringLiteral(TOLLIS_ARTIFACTS_DIR));
    m_view.grabWindow().save(QStringLiteral(TOLLIS_ARTIFACTS_DIR "/delete-confirmation.png"));
}

} // namespace
