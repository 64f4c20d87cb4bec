/*
 * Implements the spoken-alarm template: the rules that check and fill it, its storage as JSON
 * bytes in the user defaults, and the use cases that join them. AlarmMessageApplication reaches
 * storage only through an AlarmMessageTemplateRepository. saveTemplate trims the text and
 * validates it with AlarmMessageDomain before saving. renderedText reads the stored template and
 * fills in the meeting name with render, or returns the caller's fallback when nothing usable is
 * stored.
 */
#include "AlarmMessageApplication.h"
#include "AlarmMessageDomain.h"
#include "AlarmMessageTemplateDatabase.h"

#include <nlohmann/json.hpp>

namespace tollis::meetings {

namespace {

// validate and render both build the token from the same domain constant, so both check the same
// text.
QString placeholder()
{
    return QString::fromLatin1(AlarmMessageDomain::eventPlaceholder);
}

} // namespace

std::optional<AlarmMessageDomainError> AlarmMessageDomain::validate(const QString &text)
{
    // Containment is enough: a text with two placeholders, or with words around one, passes, but
    // "{Event}" fails because the match is case-sensitive.
    if (text.isEmpty() || text.contains(placeholder(), Qt::CaseSensitive))
        return std::nullopt;
    return AlarmMessageDomainError::missingEventPlaceholder;
}

QString AlarmMessageDomain::render(const QString &templateText, const QString &meetName)
{
    // Built piece by piece so the inserted name is never scanned again.
    const QString token = placeholder();
    QString rendered;
    qsizetype from = 0;
    // For "Hi {event}!" and the name "Sync", the token is found at 3, so "Hi " and then "Sync" are
    // appended and from becomes 10. The next search finds nothing, and the tail "!" gives "Hi
    // Sync!".
    for (qsizetype at = templateText.indexOf(token, from); at >= 0; at = templateText.indexOf(token, from)) {
        rendered += QStringView(templateText).mid(from, at - from);
        rendered += meetName;
        from = at + token.size();
    }
    rendered += QStringView(templateText).mid(from);
    return rendered;
}

AlarmMessageTemplateDatabase::AlarmMessageTemplateDatabase(platform::Defaults userDefaults)
    : m_userDefaults(std::move(userDefaults))
{
}

MeetResult<AlarmMessageTemplateEntity> AlarmMessageTemplateDatabase::get() const
{
    const auto data = m_userDefaults.data(QString::fromLatin1(userDefaultsKey));
    // A missing value is not an error: it reads as the empty template, which means no wording of
    // the user's own.
    if (!data)
        return AlarmMessageTemplateEntity{};
    // With exceptions off, malformed bytes give a discarded value instead of a throw.
    const auto document = nlohmann::json::parse(data->constBegin(), data->constEnd(), nullptr, false);
    if (document.is_discarded())
        return MeetError(AlarmMessageTemplateStoreError{AlarmMessageTemplateStoreError::Kind::decodingFailed,
                                                        QStringLiteral("the stored template is not JSON")});
    if (!document.is_object())
        return MeetError(AlarmMessageTemplateStoreError{AlarmMessageTemplateStoreError::Kind::decodingFailed,
                                                        QStringLiteral("the stored template is not a JSON object")});
    // Other keys in the object are ignored.
    const auto text = document.find("amtText");
    if (text == document.end() || !text->is_string())
        return MeetError(AlarmMessageTemplateStoreError{
            AlarmMessageTemplateStoreError::Kind::decodingFailed,
            QStringLiteral("the stored template has no text under \"amtText\"")});
    return AlarmMessageTemplateEntity{QString::fromStdString(text->get<std::string>())};
}

MeetResult<void> AlarmMessageTemplateDatabase::save(const AlarmMessageTemplateEntity &entity) const
{
    std::string encoded;
    try {
        // dump() can throw a json exception, for example on text that is not valid UTF-8; it is
        // returned as encodingFailed instead of escaping.
        encoded = nlohmann::json{{"amtText", entity.amtText.toStdString()}}.dump();
    } catch (const nlohmann::json::exception &error) {
        return MeetError(AlarmMessageTemplateStoreError{AlarmMessageTemplateStoreError::Kind::encodingFailed,
                                                        QString::fromUtf8(error.what())});
    }
    // A write that did not reach the file is reported: the pane then says so.
    if (!m_userDefaults.setData(QString::fromLatin1(userDefaultsKey), QByteArray::fromStdString(encoded)))
        return MeetError(AlarmMessageTemplateStoreError{AlarmMessageTemplateStoreError::Kind::writeFailed,
                                                        QStringLiteral("the template could not be stored")});
    return {};
}

AlarmMessageApplication::AlarmMessageApplication(std::shared_ptr<AlarmMessageTemplateRepository> repository)
    : m_repository(std::move(repository))
{
}

QString AlarmMessageApplication::getTemplate() const
{
    const auto stored = m_repository->get();
    // A read error is hidden here and reads as the empty template, so renderedText then uses its
    // fallback.
    return stored.ok() ? stored.value().amtText : QString();
}

MeetResult<void> AlarmMessageApplication::saveTemplate(const QString &text) const
{
    // Trimming first turns a text of only spaces into the empty text, which passes validation and
    // stores the empty template.
    const QString trimmed = text.trimmed();
    if (const auto invalid = AlarmMessageDomain::validate(trimmed))
        return MeetError(*invalid);
    return m_repository->save(AlarmMessageTemplateEntity{trimmed});
}

QString AlarmMessageApplication::renderedText(const QString &meetName, const QString &fallback) const
{
    const QString stored = getTemplate();
    // Both an empty stored template and a failed read lead here.
    if (stored.isEmpty())
        return fallback;
    return AlarmMessageDomain::render(stored, meetName);
}

} // namespace tollis::meetings
