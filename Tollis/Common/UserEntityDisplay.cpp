/*
 * Derives the profile chip's texts from a user's names. firstWord splits on spaces only,
 * firstCharacter takes the first grapheme cluster of a word, and initials upper-cases the pair,
 * with "?" standing in when both are empty.
 */
#include "UserEntityDisplay.h"

#include <UserEntity.h>

#include <QStringList>
#include <QTextBoundaryFinder>

namespace tollis::app {

namespace {

// The first grapheme cluster, so a letter with combining marks or an emoji
// counts as one character.
QString firstCharacter(const QString &text)
{
    if (text.isEmpty())
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // From position 0 this returns the end of the first cluster: "e" followed by a combining acute
    // gives 2.
    const qsizetype end = finder.toNextBoundary();
    // When no boundary is found (-1), the whole text is returned.
    return end > 0 ? text.left(end) : text;
}

} // namespace

QString UserEntityDisplay::firstWord(const QString &name)
{
    // "  Ana María " gives "Ana". A tab does not separate, so "Ana\tMaría" is a single word.
    const QStringList pieces = name.split(u' ', Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QString() : pieces.constFirst();
}

QString UserEntityDisplay::initials(const QString &firstName, const QString &lastName)
{
    // "ana" and "de la Cruz" give "A" + "D" = "AD". Full case mapping can lengthen the result: "ß"
    // becomes "SS".
    const QString letters = (firstCharacter(firstWord(firstName)) + firstCharacter(firstWord(lastName))).toUpper();
    return letters.isEmpty() ? QStringLiteral("?") : letters;
}

QString UserEntityDisplay::firstWordOfFirstName(const login::UserEntity &user)
{
    return firstWord(user.usrFirstName);
}

QString UserEntityDisplay::firstWordOfLastName(const login::UserEntity &user)
{
    return firstWord(user.usrLastName);
}

QString UserEntityDisplay::initials(const login::UserEntity &user)
{
    return initials(user.usrFirstName, user.usrLastName);
}

QString UserEntityDisplay::nameLine(const login::UserEntity &user)
{
    // The blank is always added, so an empty last name leaves a trailing space ("Ana ") and an
    // empty first name a leading one.
    return firstWordOfFirstName(user) + QStringLiteral(" ") + firstWordOfLastName(user);
}

} // namespace tollis::app
