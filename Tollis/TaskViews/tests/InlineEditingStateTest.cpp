// The inline editing widgets' rules, on their state types: what a commit
// of the label and of the add row hands to the owner, when, and how the
// busy flags follow the owner's actions, which the tests finish by hand.
#include "InlineAddRowState.h"
#include "InlineEditableLabelState.h"
#include "PendingAction.h"

#include <QtPrinting.h>
#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace tollis::app;

namespace {

// What the owner got: each request's text and its action, to finish later.
struct Requests
{
    // Each text the owner was asked with, in the order the requests came.
    QStringList texts;
    // QPointer turns null once its PendingAction is deleted, so the tests read deletion through
    // isNull().
    QList<QPointer<PendingAction>> actions;

    // The slot each fixture connects to the request signal. Index i of texts and of actions
    // belongs to the same request.
    void record(const QString &text, PendingAction *action)
    {
        texts.append(text);
        actions.append(action);
    }

    // Dereferences without a check, so request i's action must still exist when called.
    void finish(qsizetype i) { actions.at(i)->finish(); }
};

// A label showing "Groceries" and already editing. Every request it sends is recorded in
// m_requests.
class InlineEditableLabelStateTest : public testing::Test
{
protected:
    // The text is set before editing begins, so the draft starts as "Groceries". The connection's
    // context object is the label, so the lambda is dropped when the label goes.
    void SetUp() override
    {
        m_label->setText(QStringLiteral("Groceries"));
        QObject::connect(m_label.get(), &InlineEditableLabelState::commitRequested, m_label.get(),
                         [this](const QString &text, PendingAction *action) { m_requests.record(text, action); });
        m_label->setEditing(true);
    }

    // Held by unique_ptr so a test could reset the label mid-save, the way the lifetime test does
    // with its own label.
    std::unique_ptr<InlineEditableLabelState> m_label = std::make_unique<InlineEditableLabelState>();
    Requests m_requests;
};

// One row of the draft table. name doubles as the generated test name.
struct DraftCase
{
    // Must be a valid, unique gtest name, since the name generator in the instantiation returns it
    // unchanged.
    const char *name;
    QString draft;
    // Empty: no save.
    QString saved;
};

// gtest calls this to print a failing parameter, so only the case name shows instead of raw bytes.
void PrintTo(const DraftCase &row, std::ostream *out)
{
    *out << row.name;
}

class InlineEditableLabelDraftTest : public InlineEditableLabelStateTest, public testing::WithParamInterface<DraftCase>
{
};

// Example: draft "  New\n" trims to "New", which differs from "Groceries", so one request for
// "New" goes out. The saving and editing flags then stay up until action 0 finishes.
TEST_P(InlineEditableLabelDraftTest, commitSavesOnlyATrimmedChangedDraft)
{
    const DraftCase &row = GetParam();
    m_label->setDraftText(row.draft);
    m_label->commit();
    // An empty expected text marks a case where commit must send nothing and simply leave editing.
    if (row.saved.isEmpty()) {
        EXPECT_TRUE(m_requests.texts.isEmpty());
        EXPECT_FALSE(m_label->isEditing());
        EXPECT_FALSE(m_label->isSaving());
        return;
    }
    EXPECT_EQ(m_requests.texts, QStringList{row.saved});
    EXPECT_TRUE(m_label->isSaving()) << "raised in the step that asks the owner";
    EXPECT_TRUE(m_label->isEditing());
    m_requests.finish(0);
    EXPECT_FALSE(m_label->isSaving());
    EXPECT_FALSE(m_label->isEditing());
    // Finishing the action clears both flags but leaves the shown text alone, so a successful save
    // changes the text only through a later setText.
    EXPECT_EQ(m_label->text(), QStringLiteral("Groceries")) << "the owner's new text is the owner's to hand in";
}

// The cases show trimming also removes U+2028. The comparison with the current text is
// case-sensitive: "groceries" differs and is saved.
INSTANTIATE_TEST_SUITE_P(Table, InlineEditableLabelDraftTest, testing::Values(
    DraftCase{"blanksAndLineBreaks", QStringLiteral("  \n\t \u2028"), {}},
    DraftCase{"empty", QString(), {}},
    DraftCase{"unchanged", QStringLiteral("Groceries"), {}},
    DraftCase{"unchangedOnceTrimmed", QStringLiteral("  Groceries \n"), {}},
    DraftCase{"changedWithSurroundingSpace", QStringLiteral("  New\n"), QStringLiteral("New")},
    DraftCase{"innerSpaceKept", QStringLiteral("\tNew  list "), QStringLiteral("New  list")},
    DraftCase{"differsInCaseOnly", QStringLiteral("groceries"), QStringLiteral("groceries")}),
    [](const testing::TestParamInfo<DraftCase> &row) { return std::string(row.param.name); });

// A save already in flight absorbs every later commit and focus loss for the same edit.
TEST_F(InlineEditableLabelStateTest, oneChangedDraftIsSavedOnceHoweverManyWaysCommitIt)
{
    m_label->setDraftText(QStringLiteral("  New\n"));
    // Return, then the focus leaving the disabled field, then the check
    // button and Return again: the first starts the save.
    m_label->commit();
    // Focus leaving during the save sends nothing, and the two commits after it send nothing
    // either, so texts keeps one entry.
    m_label->focusLost();
    m_label->commit();
    m_label->commit();
    EXPECT_EQ(m_requests.texts, QStringList{QStringLiteral("New")});

    // Also when the focus leaving the field comes first.
    m_requests.finish(0);
    m_label->setEditing(true);
    m_label->setDraftText(QStringLiteral("Newer"));
    // Focus loss alone starts the save here. The commit right after adds no request, which is why
    // "Newer" appears exactly once.
    m_label->focusLost();
    m_label->commit();
    EXPECT_EQ(m_requests.texts, (QStringList{QStringLiteral("New"), QStringLiteral("Newer")}));
}

// While saving, cancel() and focusLost() leave both flags up and send no second request.
TEST_F(InlineEditableLabelStateTest, whileSavingEscapeAndFocusChangesChangeNothing)
{
    m_label->setDraftText(QStringLiteral("Renamed"));
    m_label->commit();
    m_label->cancel();
    m_label->focusLost();
    EXPECT_TRUE(m_label->isEditing());
    EXPECT_TRUE(m_label->isSaving());
    EXPECT_EQ(m_requests.texts.size(), 1);

    m_requests.finish(0);
    EXPECT_FALSE(m_label->isEditing());
    // The action is the label's and goes once finished.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_requests.actions.at(0).isNull());
}

// Escape drops the draft without a request. Entering editing again reloads the draft from text()
// and asks once for focus.
TEST_F(InlineEditableLabelStateTest, escapeLeavesWithoutSavingAndTheNextEditStartsFromTheText)
{
    m_label->setDraftText(QStringLiteral("Half typed"));
    m_label->cancel();
    EXPECT_FALSE(m_label->isEditing());
    EXPECT_TRUE(m_requests.texts.isEmpty());

    QSignalSpy focus(m_label.get(), &InlineEditableLabelState::focusRequested);
    m_label->setEditing(true);
    EXPECT_EQ(m_label->draftText(), QStringLiteral("Groceries"));
    EXPECT_EQ(focus.count(), 1);

    // A new text from the owner while editing leaves the draft alone.
    m_label->setDraftText(QStringLiteral("Mine"));
    // Only the displayed text follows the owner's setText while editing. The draft keeps what the
    // user typed.
    m_label->setText(QStringLiteral("Theirs"));
    EXPECT_EQ(m_label->draftText(), QStringLiteral("Mine"));
    EXPECT_EQ(m_label->displayText(), QStringLiteral("Theirs"));
}

// classBegin()/componentComplete() bracket QML's property setting. The draft is taken from the
// text at completion, so a text set after the editing flag still arrives, and focus is asked for
// only once.
TEST(InlineEditableLabelCreationTest, editingFromTheStartTakesTheTextWhateverOrderQmlSetsThemIn)
{
    InlineEditableLabelState label;
    QSignalSpy focus(&label, &InlineEditableLabelState::focusRequested);
    label.classBegin();
    label.setEditing(true);
    label.setText(QStringLiteral("Set after the flag"));
    label.componentComplete();
    EXPECT_EQ(label.draftText(), QStringLiteral("Set after the flag"));
    EXPECT_EQ(focus.count(), 1);
}

// The connection's context is the label, so after reset() no slot runs. The recorded action must
// still outlive the label.
TEST(InlineEditableLabelLifetimeTest, aLabelGoneWhileSavingLetsTheOwnerFinishLater)
{
    auto label = std::make_unique<InlineEditableLabelState>();
    Requests requests;
    QObject::connect(label.get(), &InlineEditableLabelState::commitRequested, label.get(),
                     [&](const QString &text, PendingAction *action) { requests.record(text, action); });
    label->setText(QStringLiteral("Old"));
    label->setEditing(true);
    label->setDraftText(QStringLiteral("New"));
    label->commit();
    // Destroys the label while its save is pending. The ASSERT then requires the action to outlive
    // it.
    label.reset();
    ASSERT_FALSE(requests.actions.at(0).isNull());
    requests.finish(0);
    // After finish, the pending deferred delete removes the orphaned action too.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(requests.actions.at(0).isNull());
}

// An add row opened once, with the focus spy emptied afterwards, so each test counts only the
// focus requests its own steps cause.
class InlineAddRowStateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Reads the row's text at the moment of the request, to show the field is cleared before
        // the owner's slot runs.
        QObject::connect(&m_row, &InlineAddRowState::addRequested, &m_row,
                         [this](const QString &title, PendingAction *action) {
                             m_textWhenAsked.append(m_row.text());
                             m_requests.record(title, action);
                         });
        m_row.open();
        // open() has just asked for focus once. Clearing the spy keeps that out of every test's
        // count.
        m_focus.clear();
    }

    // Sets the text directly, standing in for the user typing into the field.
    void type(const QString &text) { m_row.setText(text); }

    // Declared before m_focus, because the spy's initializer takes m_row's address and members are
    // built in declaration order.
    InlineAddRowState m_row;
    Requests m_requests;
    QStringList m_textWhenAsked;
    QSignalSpy m_focus{&m_row, &InlineAddRowState::focusRequested};
};

// open() is idempotent. A second call keeps the typed text and emits no second focus request.
TEST(InlineAddRowOpenTest, aTapOpensTheFieldOnceAndAsksForFocus)
{
    InlineAddRowState row;
    QSignalSpy focus(&row, &InlineAddRowState::focusRequested);
    EXPECT_FALSE(row.isEditing());
    row.open();
    EXPECT_TRUE(row.isEditing());
    EXPECT_EQ(focus.count(), 1);

    row.setText(QStringLiteral("kept"));
    row.open();
    EXPECT_TRUE(row.isEditing());
    EXPECT_EQ(row.text(), QStringLiteral("kept")) << "a tap on an open row neither closes nor clears it";
    EXPECT_EQ(focus.count(), 1);
}

// Commit on blank text closes and clears the field. The row is reopened each round because of
// that. The set includes a no-break space and U+2028.
TEST_F(InlineAddRowStateTest, blankTextClosesTheFieldWithoutAnAdd)
{
    // The blanks cover a null string, spaces, tabs/newlines and a no-break space with U+2028.
    for (const QString &blank : {QString(), QStringLiteral("   "), QStringLiteral("\t\n "), QStringLiteral("\u00A0\u2028")}) {
        m_row.open();
        type(blank);
        m_row.commit();
        EXPECT_FALSE(m_row.isEditing());
        EXPECT_TRUE(m_row.text().isEmpty());
    }
    EXPECT_TRUE(m_requests.texts.isEmpty());
}

// " Milk \n" is sent as "Milk". The field stays open and empty for the next name, with isAdding up
// until the owner finishes.
TEST_F(InlineAddRowStateTest, returnAddsTheTrimmedNameOnceAndKeepsTheFieldOpenForTheNext)
{
    type(QStringLiteral("  Milk \n"));
    m_row.commit();
    EXPECT_EQ(m_requests.texts, QStringList{QStringLiteral("Milk")});
    EXPECT_EQ(m_textWhenAsked, QStringList{QString()}) << "the field is cleared before the owner runs";
    EXPECT_TRUE(m_row.isAdding());
    EXPECT_TRUE(m_row.isEditing());

    m_requests.finish(0);
    EXPECT_FALSE(m_row.isAdding());
    EXPECT_TRUE(m_row.isEditing());
    EXPECT_TRUE(m_row.text().isEmpty());
    // Finishing an add asks for focus again. The count is 1 only because SetUp cleared open()'s
    // request.
    EXPECT_EQ(m_focus.count(), 1) << "the field takes the focus again for the next name";
}

// The adding flag is a single bool: finishing the second add clears it while the first is still
// pending. Each finish on an open field asks for focus, hence 2.
TEST_F(InlineAddRowStateTest, overlappingAddsShareOneFlagThatFallsWithTheFirstToEnd)
{
    type(QStringLiteral("First"));
    m_row.commit();
    type(QStringLiteral("Second"));
    m_row.commit();
    EXPECT_EQ(m_requests.texts, (QStringList{QStringLiteral("First"), QStringLiteral("Second")}));
    EXPECT_TRUE(m_row.isAdding());

    m_requests.finish(1);
    EXPECT_FALSE(m_row.isAdding()) << "one flag, not a count";
    m_requests.finish(0);
    EXPECT_FALSE(m_row.isAdding());
    EXPECT_EQ(m_focus.count(), 2);
}

// Escape during an add closes the field and discards the new text, but the running add keeps its
// flag until finished. A closed field gets no focus request.
TEST_F(InlineAddRowStateTest, escapeWhileAddingClosesTheFieldAndTheAddGoesOn)
{
    type(QStringLiteral("Bread"));
    m_row.commit();
    type(QStringLiteral("never added"));
    m_row.cancel();
    EXPECT_FALSE(m_row.isEditing());
    EXPECT_TRUE(m_row.text().isEmpty());
    EXPECT_TRUE(m_row.isAdding()) << "the spinner stays in front of the prompt";

    m_requests.finish(0);
    EXPECT_FALSE(m_row.isAdding());
    EXPECT_EQ(m_focus.count(), 0) << "a closed field takes no focus";
    EXPECT_EQ(m_requests.texts, QStringList{QStringLiteral("Bread")});
}

// An owner that cannot add (no profile yet) refuses: nothing typed is lost.
TEST_F(InlineAddRowStateTest, aRefusedAddGivesTheNameBackWithTheReasonUntilTheTextChanges)
{
    // A refusal puts the trimmed name back, shows the reason, keeps the field open and asks for
    // focus.
    type(QStringLiteral(" Milk "));
    m_row.commit();
    m_requests.actions.at(0)->refuse(QStringLiteral("Set up your profile first"));
    EXPECT_EQ(m_row.text(), QStringLiteral("Milk"));
    EXPECT_EQ(m_row.refusal(), QStringLiteral("Set up your profile first"));
    EXPECT_TRUE(m_row.isEditing());
    EXPECT_FALSE(m_row.isAdding());
    EXPECT_EQ(m_focus.count(), 1);

    // Any text change clears the refusal reason.
    type(QStringLiteral("Milks"));
    EXPECT_TRUE(m_row.refusal().isEmpty()) << "the reason was for the old text";

    // Refused after the user typed the next name, or closed the field: the
    // new text stays; a closed field opens again with the refused name.
    m_row.commit();
    type(QStringLiteral("Eggs"));
    m_requests.actions.at(1)->refuse(QStringLiteral("no"));
    EXPECT_EQ(m_row.text(), QStringLiteral("Eggs"));
    // Sends "Eggs", and Escape closes the field. No reason is showing after this.
    m_row.commit();
    m_row.cancel();
    EXPECT_TRUE(m_row.refusal().isEmpty());
    // Refusing while the field is closed reopens it holding the refused, trimmed name.
    m_requests.actions.at(2)->refuse(QStringLiteral("no"));
    EXPECT_TRUE(m_row.isEditing());
    EXPECT_EQ(m_row.text(), QStringLiteral("Eggs"));
    EXPECT_EQ(m_requests.texts, (QStringList{QStringLiteral("Milk"), QStringLiteral("Milks"), QStringLiteral("Eggs")}));
}

} // namespace
