/*
 * Checks that DefaultCalendarStore keeps an optional calendar identifier in Defaults under the key
 * defaultCalendarIdentifier, and that saving nullopt removes the key rather than storing an empty
 * value.
 */
#include "DefaultCalendarStore.h"

#include <TestEnvironment.h>

#include <gtest/gtest.h>

using tollis::app::DefaultCalendarStore;
using tollis::platform::Defaults;

namespace {

TEST(DefaultCalendarStoreTest, savedIdentifierReadsBackAndNoneRemovesIt)
{
    const Defaults defaults(tollis::test::configHome() + QStringLiteral("/calendar-defaults.json"));
    // A store file without the key loads as no identifier.
    EXPECT_FALSE(DefaultCalendarStore::load(defaults));

    const QString identifier = QStringLiteral("work/Reuniones del equipo");
    DefaultCalendarStore::save(identifier, defaults);
    EXPECT_EQ(DefaultCalendarStore::load(defaults), identifier);
    EXPECT_EQ(defaults.string(QStringLiteral("defaultCalendarIdentifier")), identifier);

    DefaultCalendarStore::save(std::nullopt, defaults);
    EXPECT_FALSE(DefaultCalendarStore::load(defaults));
    EXPECT_FALSE(defaults.contains(QStringLiteral("defaultCalendarIdentifier")));
}

TEST(DefaultCalendarStoreTest, standardDefaultsAreTheDefault)
{
    // Saving with no Defaults argument writes to Defaults::standard().
    DefaultCalendarStore::save(QStringLiteral("home/Personal"));
    EXPECT_EQ(DefaultCalendarStore::load(Defaults::standard()), QStringLiteral("home/Personal"));
}

} // namespace
