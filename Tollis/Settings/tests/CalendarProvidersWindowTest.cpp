// The calendar accounts tab in a window of its own under the virtual
// display, over the real registry and a calendar folder in the test's
// folders: adding through the picker, typing into the fields, the check box,
// removing through the confirmation, the alert, Escape against the host
// window's own Escape, and the accessibility check in English and Spanish.
#include "AccessibilityCheck.h"
#include "CalendarFixtures.h"
#include "MainWindowFixture.h"
#include "ScreenChecks.h"

#include <CalendarProvidersViewModel.h>
#include <CalendarStore/CalendarAccess.h>
#include <QtPrinting.h>

#include <QQmlApplicationEngine>
#include <QSignalSpy>
#include <QTranslator>
#include <QtQml/QQmlExtensionPlugin>

// Links the statically built Tollis QML plugin, so the host's "import Tollis" resolves.
Q_IMPORT_QML_PLUGIN(TollisPlugin)

using namespace tollis::app;
using namespace tollis::calendarproviders;
using tollis::test::AccessibilityCheck;
using tollis::test::clickCentre;
using tollis::test::findItem;
using tollis::test::isShown;
using tollis::test::waitUntil;

namespace {

// The host stands in for the settings window: the tab fills it, and Escape
// with no overlay open is the window's (it counts instead of closing).
const char hostQml[] = R"(
import QtQuick
import QtQuick.Controls
import Tollis

Window {
    width: 900
    height: 720
    visible: true
    color: palette.window
    property int dismissals: 0

    Shortcut {
        sequences: [StandardKey.Cancel]
        onActivated: dismissals += 1
    }

    CalendarProvidersView {
        anchors.fill: parent
    }
}
)";

// Same as in the view model test: the registry's accounts, or an empty list when the read fails.
CalendarProviderEntityList storedAccounts()
{
    return tollis::test::calendarRegistry().getAll().dataAs<CalendarProviderEntityList>().value_or(CalendarProviderEntityList{});
}

class CalendarProvidersWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        tollisApp::prepareProcess();
        // English is the default locale unless a test sets another one before open(), which picks
        // its translation from it.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void TearDown() override
    {
        // The engine goes first, and with it the window and view it created; m_window, m_view and
        // m_model point into them and must not be used after this.
        m_engine.reset();
        QCoreApplication::removeTranslator(&m_translator);
        // Restores the C locale, so a Spanish case does not carry over into the next test.
        QLocale::setDefault(QLocale::c());
    }

    // Shows the host in the default locale's language; false when it fails.
    bool open()
    {
        // Picks tollis_<language>.qm from :/i18n using the default locale's UI languages, for
        // example trying es_MX before es for Spanish in Mexico.
        if (!m_translator.load(QLocale(), QStringLiteral("tollis"), QStringLiteral("_"), QStringLiteral(":/i18n")))
            return false;
        QCoreApplication::installTranslator(&m_translator);
        // The engine loads the host from a file, so the QML text is first written into the test's
        // folders.
        const QString path = tollis::test::testHome() + QStringLiteral("/AccountsHost.qml");
        if (!tollis::test::writeFile(path, hostQml))
            return false;
        m_engine = std::make_unique<QQmlApplicationEngine>();
        tollisApp::prepareEngine(*m_engine);
        m_engine->load(QUrl::fromLocalFile(path));
        // No root objects means the QML failed to load or create.
        if (m_engine->rootObjects().isEmpty())
            return false;
        // qobject_cast returns null if the root is not a window, and open() then fails.
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
        if (!m_window || !QTest::qWaitForWindowExposed(m_window, tollis::test::waitLimitMs))
            return false;
        // The window must be active for key clicks to reach the focused items.
        m_window->requestActivate();
        if (!QTest::qWaitForWindowActive(m_window, tollis::test::waitLimitMs) || !tollis::test::waitUntilLaidOut(m_window))
            return false;
        m_view = item("calendarProvidersView");
        // The view model is taken from the view, so the test drives the same instance the screen
        // shows.
        m_model = m_view ? m_view->property("viewModel").value<CalendarProvidersViewModel *>() : nullptr;
        // Waits for the first load to be applied before any test acts on the screen.
        return m_model && waitUntil([&] { return !m_model->isLoading() && m_model->hasApplication(); });
    }

    [[nodiscard]] QQuickItem *item(const char *name) const
    {
        return findItem(m_window->contentItem(), QString::fromLatin1(name));
    }

    [[nodiscard]] QQuickItem *shown(const char *name) const
    {
        // Looks the item up again on every poll, so an item created after the wait starts is still
        // found. Returns null when it never shows, so one ASSERT covers both missing and hidden.
        QQuickItem *found = nullptr;
        waitUntil([&] { return isShown(found = item(name)); });
        return isShown(found) ? found : nullptr;
    }

    [[nodiscard]] QQuickItem *popupItem(const char *name) const
    {
        // Popups live in the window's overlay, which the visual tree of the
        // content item holds after the screen's own items.
        return findItem(m_window->contentItem(), QString::fromLatin1(name));
    }

    void click(QQuickItem *target) { clickCentre(m_window, target); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(m_window, key, modifiers); }
    // The host's counter rises only when Escape reaches its own Shortcut, meaning no overlay took
    // the key.
    [[nodiscard]] int dismissals() const { return m_window->property("dismissals").toInt(); }

    // Plus, then Continue, to the end of the request.
    void addThroughPicker()
    {
        const int finished = m_model->finishedAddRequests();
        QQuickItem *plus = shown("accountsAddButton");
        // The button must be enabled; a click on a disabled one would do nothing and the wait
        // below would time out.
        ASSERT_TRUE(plus && plus->isEnabled());
        click(plus);
        QQuickItem *continueButton = shown("providerPickerContinue");
        ASSERT_TRUE(continueButton);
        click(continueButton);
        ASSERT_TRUE(waitUntil([&] { return m_model->finishedAddRequests() == finished + 1; }));
    }

    QTranslator m_translator;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
    QQuickItem *m_view = nullptr;
    CalendarProvidersViewModel *m_model = nullptr;
};

TEST_F(CalendarProvidersWindowTest, addThroughThePickerThenTypeAndSwitchOff)
{
    ASSERT_TRUE(open());
    QQuickItem *hint = shown("accountsPaneHint");
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->property("text").toString(), QStringLiteral("No calendar accounts yet"));
    EXPECT_TRUE(isShown(item("accountsListEmptyText")));
    EXPECT_FALSE(item("accountsRemoveButton")->isEnabled());

    // The picker offers the system calendar, chosen already.
    click(shown("accountsAddButton"));
    QQuickItem *row = shown("providerRow-eventKit");
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->property("checked").toBool());
    EXPECT_EQ(row->property("text").toString(), QStringLiteral("iOS calendar"));
    EXPECT_TRUE(item("providerPickerContinue")->isEnabled());
    // The card's width is fixed at 320.
    EXPECT_EQ(item("providerPickerCard")->width(), 320);
    tollis::test::saveArtifact(m_window, QStringLiteral("provider-picker"));
    // Continue's white label reads on its fill, in the light and the dark
    // palette.
    const auto continueReads = [&] {
        QQuickItem *continueButton = item("providerPickerContinue");
        return tollis::test::contrastAsDrawn(continueButton->property("contentItem").value<QQuickItem *>(),
                                             continueButton->property("background").value<QQuickItem *>(),
                                             Color::modalBackground());
    };
    EXPECT_GE(continueReads(), Color::readableContrast);
    {
        // The dark palette holds only inside this block. The wait makes sure the card and title
        // have picked it up before contrast is measured again.
        const tollis::test::PaletteOverride dark(tollis::test::darkPalette());
        ASSERT_TRUE(waitUntil([&] {
            return item("providerPickerCard")->property("color").value<QColor>() == Color::modalBackground()
                   && item("providerPickerTitle")->property("color").value<QColor>()
                          == QGuiApplication::palette().color(QPalette::WindowText);
        }));
        EXPECT_GE(continueReads(), Color::readableContrast);
        tollis::test::saveArtifact(m_window, QStringLiteral("provider-picker-dark"));
    }

    // Escape closes the picker, not the window; then it is the window's.
    press(Qt::Key_Escape);
    EXPECT_FALSE(m_model->isShowingProviderPicker());
    EXPECT_EQ(dismissals(), 0);
    // Focus returns to the add button that opened the picker.
    EXPECT_TRUE(waitUntil([&] { return m_window->activeFocusItem() == item("accountsAddButton"); }))
        << "the focus goes back where the picker came from";
    press(Qt::Key_Escape);
    EXPECT_EQ(dismissals(), 1);

    addThroughPicker();
    EXPECT_FALSE(m_model->isShowingProviderPicker());
    ASSERT_EQ(storedAccounts().size(), 1);
    const QString id = storedAccounts().constFirst().capId;
    // Each row's objectName carries its account id.
    QQuickItem *accountRow = shown(qPrintable(QStringLiteral("accountRow-") + id));
    ASSERT_TRUE(accountRow);
    EXPECT_TRUE(accountRow->property("isSelected").toBool());
    EXPECT_TRUE(waitUntil([&] { return accountRow->hasActiveFocus(); })) << "the new account's row has the keyboard";
    EXPECT_FALSE(item("accountsAddButton")->isEnabled()) << "one account of the kind";
    QQuickItem *description = shown("accountDescriptionField");
    QQuickItem *email = shown("accountEmailField");
    QQuickItem *box = shown("accountEnableCheckBox");
    ASSERT_TRUE(description && email && box);
    EXPECT_EQ(description->property("text").toString(), QStringLiteral("Cuenta iOS calendar"));
    EXPECT_EQ(email->property("text").toString(), QStringLiteral("eventKit@calendar.invalid"));
    EXPECT_TRUE(box->property("checked").toBool());
    tollis::test::saveArtifact(m_window, QStringLiteral("settings-accounts"));

    // Each key is stored at once; the cursor stays where the user typed.
    click(description);
    // Home and then seven Rights put the cursor after "Cuenta " (six letters and a space). Typing
    // "Z " there gives "Cuenta Z iOS calendar" and leaves the cursor at 7 + 2 = 9.
    press(Qt::Key_Home);
    for (int i = 0; i < 7; ++i)
        press(Qt::Key_Right);
    tollis::test::typeText(m_window, QStringLiteral("Z "));
    EXPECT_EQ(storedAccounts().constFirst().capDescription, QStringLiteral("Cuenta Z iOS calendar"));
    EXPECT_EQ(description->property("cursorPosition").toInt(), 9);
    QQuickItem *rowDescription = findItem(accountRow, QStringLiteral("accountRowDescription"));
    EXPECT_EQ(rowDescription->property("text").toString(), QStringLiteral("Cuenta Z iOS calendar"));
    // Return stores nothing beyond what the keystrokes already stored.
    press(Qt::Key_Return);
    EXPECT_EQ(storedAccounts().constFirst().capDescription, QStringLiteral("Cuenta Z iOS calendar"));

    // An emptied e-mail is refused, and the field shows the stored one again.
    click(email);
    // Selects all and deletes, emptying the field.
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_Delete);
    EXPECT_EQ(storedAccounts().constFirst().capEmail, QStringLiteral("eventKit@calendar.invalid"));
    EXPECT_EQ(email->property("text").toString(), QStringLiteral("eventKit@calendar.invalid"));

    // The box switches the account off; its label does not.
    click(box);
    EXPECT_FALSE(storedAccounts().constFirst().capIsEnabled);
    EXPECT_FALSE(box->property("checked").toBool());
    // A point 30 pixels right of the box, halfway down, where its label is drawn; clicking it must
    // not toggle the account.
    const QPointF label = box->mapToScene(QPointF(box->width() + 30, box->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, label.toPoint());
    EXPECT_FALSE(storedAccounts().constFirst().capIsEnabled);
    click(box);
    EXPECT_TRUE(storedAccounts().constFirst().capIsEnabled);
    EXPECT_TRUE(box->property("checked").toBool());
}

TEST_F(CalendarProvidersWindowTest, theKeyboardAddsAnAccountAndLandsOnItsRow)
{
    ASSERT_TRUE(AccessibilityCheck::activate());
    ASSERT_TRUE(open());
    QQuickItem *plus = shown("accountsAddButton");
    ASSERT_TRUE(plus);
    // Tabs up to eight times to reach the add button; on failure, reports where the keyboard is.
    ASSERT_TRUE(tollis::test::tabTo(m_window, plus, 8)) << tollis::test::keyboardAt(m_window);

    // Return on "Add account", Enter on Continue.
    press(Qt::Key_Return);
    QQuickItem *continueButton = shown("providerPickerContinue");
    ASSERT_TRUE(continueButton);
    ASSERT_TRUE(waitUntil([&] { return continueButton->hasActiveFocus(); }));
    press(Qt::Key_Enter);
    ASSERT_TRUE(waitUntil([&] { return m_model->finishedAddRequests() == 1; }));
    ASSERT_EQ(storedAccounts().size(), 1);
    QQuickItem *row = shown(qPrintable(QStringLiteral("accountRow-") + storedAccounts().constFirst().capId));
    ASSERT_TRUE(row);
    EXPECT_TRUE(waitUntil([&] { return row->hasActiveFocus(); }))
        << "not on the remove button: " << tollis::test::keyboardAt(m_window);

    // What looks unavailable is unavailable to a screen reader too, and
    // the reverse, with the account and after its removal.
    QQuickItem *minus = item("accountsRemoveButton");
    // Checks, with the account and then after removing it at the end of the first pass, that each
    // button's enabled state agrees with the disabled state a screen reader is given.
    for (const bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "after the removal" : "with the account");
        EXPECT_EQ(plus->isEnabled(), removed);
        EXPECT_EQ(AccessibilityCheck::itemFor(plus).state.disabled, !removed);
        EXPECT_EQ(minus->isEnabled(), !removed);
        EXPECT_EQ(AccessibilityCheck::itemFor(minus).state.disabled, removed);
        if (!removed) {
            m_model->requestRemove();
            m_model->confirmRemove();
        }
    }
}

TEST_F(CalendarProvidersWindowTest, removeGoesThroughTheConfirmation)
{
    // Registered before open(), so the first load finds the account.
    tollis::test::registerCalendarAccount();
    ASSERT_TRUE(open());
    QQuickItem *minus = shown("accountsRemoveButton");
    ASSERT_TRUE(minus && minus->isEnabled());

    // The backdrop cancels, and so does Escape, which the window never sees.
    click(minus);
    QQuickItem *confirmation = shown("accountDeleteConfirmation");
    ASSERT_TRUE(confirmation);
    EXPECT_EQ(findItem(confirmation, QStringLiteral("deleteConfirmationTitle"))->property("text").toString(),
              QStringLiteral("Remove the iOS calendar account? Its meetings will no longer show in Tollis."));
    tollis::test::saveArtifact(m_window, QStringLiteral("accounts-delete-confirmation"));
    // A click near the top of the 900-by-720 host, on the backdrop around the confirmation.
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, QPoint(600, 20));
    EXPECT_FALSE(m_model->isShowingDeleteConfirmation());
    click(minus);
    ASSERT_TRUE(shown("accountDeleteConfirmation"));
    press(Qt::Key_Escape);
    EXPECT_FALSE(m_model->isShowingDeleteConfirmation());
    EXPECT_EQ(dismissals(), 0);
    EXPECT_EQ(storedAccounts().size(), 1);

    click(minus);
    QQuickItem *confirm = shown("deleteConfirmationConfirm");
    ASSERT_TRUE(confirm);
    click(confirm);
    EXPECT_TRUE(storedAccounts().isEmpty());
    EXPECT_FALSE(m_model->isShowingDeleteConfirmation());
    EXPECT_FALSE(minus->isEnabled());
    EXPECT_TRUE(item("accountsAddButton")->isEnabled());
    EXPECT_EQ(shown("accountsPaneHint")->property("text").toString(), QStringLiteral("No calendar accounts yet"));
}

TEST_F(CalendarProvidersWindowTest, aCalendarFolderThatCannotBeUsedShowsTheAlert)
{
    ASSERT_TRUE(AccessibilityCheck::activate());
    // A plain file stands where the calendar folder belongs, so the add is refused.
    ASSERT_TRUE(tollis::test::writeFile(tollis::test::calendarHome(), "not a folder\n"));
    ASSERT_TRUE(open());

    addThroughPicker();
    EXPECT_FALSE(m_model->isShowingProviderPicker());
    QQuickItem *message = nullptr;
    ASSERT_TRUE(waitUntil([&] { return isShown(message = popupItem("accountsPermissionDeniedMessage")); }));
    EXPECT_TRUE(message->property("text").toString().contains(tollis::platform::CalendarAccess::defaultRootPath()));
    tollis::test::saveArtifact(m_window, QStringLiteral("accounts-permission-denied"));
    // The alert's accessible name comes from its popup item.
    EXPECT_EQ(AccessibilityCheck::itemFor(tollis::test::popupItemOf(m_view->findChild<QObject *>(
                  QStringLiteral("accountsPermissionDeniedAlert"))))
                  .name,
              QStringLiteral("The account could not be added"))
        << "the alert is named by its title";

    QQuickItem *ok = popupItem("accountsPermissionDeniedButton");
    ASSERT_TRUE(ok);
    click(ok);
    ASSERT_TRUE(waitUntil([&] { return !m_model->isShowingPermissionDeniedAlert(); }));
    EXPECT_TRUE(storedAccounts().isEmpty());

    // Escape closes the alert alone.
    addThroughPicker();
    ASSERT_TRUE(waitUntil([&] { return isShown(popupItem("accountsPermissionDeniedMessage")); }));
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !m_model->isShowingPermissionDeniedAlert(); }));
    EXPECT_EQ(dismissals(), 0);

    // The alert holds the keyboard while open and hands it back.
    QObject *alert = m_view->findChild<QObject *>(QStringLiteral("accountsPermissionDeniedAlert"));
    ASSERT_TRUE(alert);
    // A string-based connection, because the alert is a QML object with no C++ signal to point at.
    QSignalSpy accepted(alert, SIGNAL(accepted()));
    tollis::test::OverlayUnderCheck keys;
    // Hooks for the overlay check: how to open the alert, which item it is, and how many
    // confirmations it has counted.
    keys.open = [&] {
        click(shown("accountsAddButton"));
        click(shown("providerPickerContinue"));
    };
    keys.item = [&] { return tollis::test::popupItemOf(alert); };
    keys.confirmations = [&] { return int(accepted.count()); };
    AccessibilityCheck check(m_window);
    const tollis::test::OverlayKeyboardReport report = check.checkOverlay(keys);
    EXPECT_TRUE(report.isClean()) << report.describe();
    // Tab cycles only over OK while the alert is open.
    EXPECT_EQ(report.cycleNames(), QStringList{QStringLiteral("OK")}) << report.describe();
    EXPECT_EQ(dismissals(), 0);
    // Once the alert is closed, focus returns to the add button.
    EXPECT_TRUE(waitUntil([&] { return item("accountsAddButton")->hasActiveFocus(); }));
}

struct TabNames
{
    // Used as the printed name and as the instance name.
    const char *language;
    QLocale locale;
    // Accessible names of the tab's controls in Tab order.
    QStringList tabOrder;
    // The picker's stops in Tab order from its first stop, which is the account kind row.
    QStringList pickerTabOrder;
    // The confirmation's stops as Tab cycles from where its focus starts.
    QStringList removalCycle;
    // The accessible name of the picker itself.
    QString pickerName;
};

void PrintTo(const TabNames &names, std::ostream *out)
{
    *out << names.language;
}

class CalendarProvidersAccessibilityTest : public CalendarProvidersWindowTest, public testing::WithParamInterface<TabNames>
{
};

TEST_P(CalendarProvidersAccessibilityTest, everyControlIsNamedPressableAndReachedFromTheKeyboard)
{
    ASSERT_TRUE(AccessibilityCheck::activate());
    // Set before open(), so the translator loads this language.
    QLocale::setDefault(GetParam().locale);
    tollis::test::registerCalendarAccount();
    ASSERT_TRUE(open());
    ASSERT_TRUE(shown("accountEnableCheckBox"));
    ASSERT_TRUE(shown(qPrintable(QStringLiteral("accountRow-") + m_model->accounts().constFirst().capId)));

    {
        AccessibilityCheck check(m_window);
        check.setScope(m_view);
        // Runs after each control the check presses: closes any overlay and switches the account
        // back on, so the next control is tried from the same state.
        check.setReset([&] {
            m_model->cancelProviderPicker();
            m_model->cancelRemove();
            if (!m_model->selectedAccountIsEnabled())
                m_model->setSelectedAccountEnabled(true);
        });
        const tollis::test::AccessibilityReport report = check.run();
        EXPECT_TRUE(report.isClean()) << report.describe();
        EXPECT_EQ(report.tabOrderNames(), GetParam().tabOrder) << report.describe();
    }

    // Both overlays hold the keyboard while open (Tab goes round inside,
    // Escape cancels from every stop, Return confirms after a full round),
    // and once closed the keyboard is on a control a user can see: the list
    // when the removal took the selected account away, the new account's row
    // after an add.
    AccessibilityCheck check(m_window);
    QQuickItem *minus = item("accountsRemoveButton");
    tollis::test::OverlayUnderCheck removal;
    removal.open = [&] { click(minus); };
    removal.item = [&] { return item("accountDeleteConfirmation"); };
    // Counts as confirmed once the registry is empty.
    removal.confirmations = [&] { return storedAccounts().isEmpty() ? 1 : 0; };
    const tollis::test::OverlayKeyboardReport removalKeys = check.checkOverlay(removal);
    EXPECT_TRUE(removalKeys.isClean()) << removalKeys.describe();
    EXPECT_EQ(removalKeys.cycleNames(), GetParam().removalCycle) << removalKeys.describe();
    ASSERT_TRUE(storedAccounts().isEmpty());
    EXPECT_TRUE(waitUntil([&] { return tollis::test::keyboardOnShownControl(m_window); })) << "after the removal";

    QQuickItem *plus = item("accountsAddButton");
    tollis::test::OverlayUnderCheck adding;
    adding.open = [&] { click(plus); };
    adding.item = [&] { return item("providerPicker"); };
    adding.confirmations = [&] { return m_model->finishedAddRequests(); };
    const tollis::test::OverlayKeyboardReport addingKeys = check.checkOverlay(adding);
    EXPECT_TRUE(addingKeys.isClean()) << addingKeys.describe();
    // From Continue, where the focus starts.
    const QStringList pickerStops = GetParam().pickerTabOrder;
    // The cycle starts after Continue, so the order is rotated by one: {"iOS calendar",
    // "Continue", "Cancel"} becomes {"Continue", "Cancel", "iOS calendar"}.
    EXPECT_EQ(addingKeys.cycleNames(), pickerStops.mid(1) + pickerStops.mid(0, 1)) << addingKeys.describe();
    ASSERT_EQ(storedAccounts().size(), 1);
    QQuickItem *row = shown(qPrintable(QStringLiteral("accountRow-") + storedAccounts().constFirst().capId));
    ASSERT_TRUE(row);
    EXPECT_TRUE(waitUntil([&] { return row->hasActiveFocus(); }));

    // The picker as a screen reader meets it, over an empty registry.
    m_model->requestRemove();
    m_model->confirmRemove();
    m_model->requestAddProvider();
    QQuickItem *picker = shown("providerPicker");
    ASSERT_TRUE(picker);
    check.setScope(picker);
    // These two are not pressed by the check, since pressing them would close the picker in the
    // middle of the pass.
    check.skipPress(item("providerPickerContinue"));
    check.skipPress(item("providerPickerCancel"));
    const tollis::test::AccessibilityReport report = check.run();
    EXPECT_TRUE(report.isClean()) << report.describe();
    EXPECT_EQ(report.tabOrderNames(), GetParam().pickerTabOrder) << report.describe();
    EXPECT_EQ(AccessibilityCheck::itemFor(picker).name, GetParam().pickerName);
}

// One instance per language, named after its language field.
INSTANTIATE_TEST_SUITE_P(
    Languages, CalendarProvidersAccessibilityTest,
    testing::Values(TabNames{"en", QLocale(QLocale::English, QLocale::UnitedStates),
                             {"iOS calendar", "Remove account", "Use this account", "Description", "E-mail"},
                             {"iOS calendar", "Continue", "Cancel"},
                             {"Remove", "Cancel"},
                             "Add a calendar account"},
                    TabNames{"es", QLocale(QLocale::Spanish, QLocale::Mexico),
                             {"iOS calendar", "Eliminar cuenta", "Usar esta cuenta", "Descripción", "Correo"},
                             {"iOS calendar", "Continuar", "Cancelar"},
                             {"Eliminar", "Cancelar"},
                             "Añadir una cuenta de calendario"}),
    [](const testing::TestParamInfo<TabNames> &param) { return std::string(param.param.language); });

} // namespace
