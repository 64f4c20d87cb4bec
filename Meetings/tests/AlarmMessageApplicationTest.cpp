/*
 * Tests the alarm message template. On the domain side it checks the placeholder test and
 * rendering. On the application side it checks saving, reading and the fallback text over the
 * local repository, including unreadable values stored under the template's settings key.
 */
#include "AlarmMessageApplication.h"
#include "AlarmMessageTemplateDatabase.h"
#include "LocalAlarmMessageTemplateRepositoryImpl.h"

#include <gtest/gtest.h>

using namespace tollis::meetings;
using tollis::platform::Defaults;

namespace {

// The settings key under which the template is stored as JSON data with an "amtText" member.
const QString kKey = QStringLiteral("Meetings.AlarmMessageTemplateDatabase.template");

AlarmMessageApplication application()
{
    // Each call builds a fresh application, so a value that one call saves must outlive that
    // instance for the next call to see it.
    return AlarmMessageApplication(std::make_shared<LocalAlarmMessageTemplateRepositoryImpl>());
}

} // namespace

TEST(AlarmMessageDomain, ValidatesThePlaceholder)
{
    // A text is valid when it is empty or contains the exact text "{event}". Letter case, inner
    // spaces and a missing brace each make it fail.
    const std::pair<const char *, bool> cases[] = {
        {"", true},
        {"Your meeting {event} begins", true},
        {"{event}{event}", true},
        {"Your meeting begins", false},
        {"{EVENT}", false},
        {"{ event }", false},
        {"{event", false},
    };
    for (const auto &[text, valid] : cases) {
        SCOPED_TRACE(text);
        // validate returns an error only for an invalid text, so an empty result means the text is
        // valid.
        EXPECT_EQ(!AlarmMessageDomain::validate(QString::fromUtf8(text)).has_value(), valid);
    }
}

TEST(AlarmMessageDomain, RendersEveryPlaceholderOnce)
{
    struct Case {
        const char *templateText;
        const char *name;
        const char *rendered;
    };
    // Placeholders are replaced in one pass over the template. The inserted name is not searched
    // again, so a name of "{event}" stays literal. Braces around a placeholder stay too, so
    // "{{event}}" with "x" gives "{x}".
    const Case cases[] = {
        {"{event} now. {event}!", "Demo", "Demo now. Demo!"},
        {"Starting: {event}", "{event}", "Starting: {event}"},
        {"Starting: {event}.", "", "Starting: ."},
        {"no placeholder", "Demo", "no placeholder"},
        {"{{event}}", "x", "{x}"},
        {"{event}{event}", "{ev", "{ev{ev"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.templateText);
        EXPECT_EQ(AlarmMessageDomain::render(QString::fromUtf8(c.templateText), QString::fromUtf8(c.name)),
                  QString::fromUtf8(c.rendered));
    }
}

TEST(AlarmMessageApplication, NothingStoredSpeaksTheFallback)
{
    // With nothing stored, the template is empty and the fallback text is spoken as given.
    EXPECT_EQ(application().getTemplate(), QString());
    EXPECT_EQ(application().renderedText(QStringLiteral("Demo"), QStringLiteral("You have a Demo.")),
              QStringLiteral("You have a Demo."));
}

TEST(AlarmMessageApplication, SavesTheTrimmedTemplateAsCompactJsonData)
{
    // Leading and trailing whitespace, tabs and newlines included, is trimmed before the template
    // is saved.
    ASSERT_TRUE(application().saveTemplate(QStringLiteral(" \t Your meeting {event} begins  \n")).ok());
    EXPECT_EQ(application().getTemplate(), QStringLiteral("Your meeting {event} begins"));
    EXPECT_EQ(Defaults().data(kKey), std::optional<QByteArray>(R"({"amtText":"Your meeting {event} begins"})"));
    EXPECT_EQ(application().renderedText(QStringLiteral("Demo"), QStringLiteral("fallback")),
              QStringLiteral("Your meeting Demo begins"));

    // A blank text stores the empty template: the fallback is spoken again.
    ASSERT_TRUE(application().saveTemplate(QStringLiteral(" \n\u00A0")).ok());
    // A text of only whitespace, including the no-break space, trims to the empty template, and
    // that empty template is still saved.
    EXPECT_EQ(Defaults().data(kKey), std::optional<QByteArray>(R"({"amtText":""})"));
    EXPECT_EQ(application().renderedText(QStringLiteral("Demo"), QStringLiteral("fallback")),
              QStringLiteral("fallback"));
}

TEST(AlarmMessageApplication, InvalidTemplateLeavesTheStoredOne)
{
    ASSERT_TRUE(application().saveTemplate(QStringLiteral("{event} now")).ok());
    for (const char *text : {"Your meeting begins", "{EVENT}", "{ event }"}) {
        SCOPED_TRACE(text);
        const auto saved = application().saveTemplate(QString::fromUtf8(text));
        // Each rejected save leaves the earlier template in place.
        ASSERT_FALSE(saved.ok());
        ASSERT_TRUE(saved.error().is<AlarmMessageDomainError>());
        EXPECT_EQ(*saved.error().as<AlarmMessageDomainError>(), AlarmMessageDomainError::missingEventPlaceholder);
        EXPECT_EQ(application().getTemplate(), QStringLiteral("{event} now"));
    }
}

TEST(AlarmMessageApplication, UnreadableStoredValuesSpeakTheFallback)
{
    struct Case {
        const char *name;
        QVariant stored;
    };
    const Case cases[] = {
        {"text instead of data", QStringLiteral(R"({"amtText":"{event}!"})")},
        {"data that is not JSON", QByteArray("{event}")},
        {"JSON array", QByteArray(R"(["{event}"])")},
        {"missing member", QByteArray(R"({"text":"{event}"})")},
        {"member not a text", QByteArray(R"({"amtText":5})")},
        {"null member", QByteArray(R"({"amtText":null})")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Defaults().setValue(kKey, c.stored));
        // Only byte data counts as a stored template. A text value reads as no template, so get
        // succeeds. Data that is not a JSON object with a text "amtText" member makes get fail.
        // Either way, the fallback is spoken.
        const bool isData = c.stored.typeId() == QMetaType::QByteArray;
        EXPECT_EQ(AlarmMessageTemplateDatabase().get().ok(), !isData) << "a non-data value reads as no template";
        EXPECT_EQ(application().renderedText(QStringLiteral("Demo"), QStringLiteral("fallback")),
                  QStringLiteral("fallback"));
    }

    // Extra members are ignored.
    ASSERT_TRUE(Defaults().setData(kKey, R"({"amtText":"{event}!","v":2})"));
    EXPECT_EQ(application().renderedText(QStringLiteral("Demo"), QStringLiteral("fallback")), QStringLiteral("Demo!"));
}
