/*
 * Converts dates between QDateTime and the backend's ISO 8601 internet date-time text, and plugs
 * that conversion into nlohmann::json. Writing goes through iso8601, which always emits UTC to the
 * whole second with "Z". Reading goes through parseIso8601, which accepts "Z" or a numeric offset
 * and returns the moment in UTC, or an invalid date. The adl_serializer turns an invalid date on
 * either side into a json other_error, so decodeJson reports it as a decoding failure.
 */
#include "JsonCoding.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace tollis::networking {

QString iso8601(const QDateTime &value)
{
    // Whole seconds: a fraction is dropped, not rounded.
    const QDateTime utc = value.toUTC();
    // Subtracting the millisecond part truncates rather than rounds: 03:04:05.789 becomes
    // 03:04:05.000, so the text shows 03:04:05.
    const QDateTime whole = utc.addMSecs(-utc.time().msec());
    return whole.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

QDateTime parseIso8601(const QString &text)
{
    // Internet date-time: date, "T", time to the second, "Z" or "+hh:mm"/"-hh:mm".
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(?:(Z)|([+-])(\d{2}):(\d{2}))$)"));
    // The anchors make the match all-or-nothing: fractions, lowercase "t" or "z", and trailing
    // text all fail.
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    const auto number = [&](int group) { return match.capturedView(group).toInt(); };

    const QDate date(number(1), number(2), number(3));
    // QTime refuses an hour past 23, a minute or second past 59.
    const QTime time(number(4), number(5), number(6));
    if (!date.isValid() || !time.isValid())
        return {};

    int offsetSeconds = 0;
    // Group 7 is the "Z"; without it, groups 8 to 10 hold the sign, hours and minutes. For
    // "+02:30" the offset is (2*3600 + 30*60) * 1 = 9000 seconds, so 03:04:05+02:30 reads as
    // 00:34:05 UTC.
    if (!match.hasCaptured(7)) {
        const int hours = number(9);
        const int minutes = number(10);
        if (hours > 23 || minutes > 59)
            return {};
        offsetSeconds = (hours * 3600 + minutes * 60) * (match.capturedView(8) == QLatin1String("-") ? -1 : 1);
    }
    const QDateTime value(date, time, QTimeZone(offsetSeconds));
    // Date, time and fixed-offset zone may still fail to form a valid moment; that also reads as
    // no date.
    if (!value.isValid())
        return {};
    return value.toUTC();
}

} // namespace tollis::networking

namespace nlohmann {

void adl_serializer<QDateTime>::to_json(json &j, const QDateTime &value)
{
    // A null or invalid QDateTime has no text form, so it throws instead of writing something that
    // could not be read back.
    if (!value.isValid())
        throw json::other_error::create(501, "an invalid date cannot be written", &j);
    j = tollis::networking::iso8601(value).toStdString();
}

void adl_serializer<QDateTime>::from_json(const json &j, QDateTime &value)
{
    // get<std::string> already throws a type error for null, numbers or objects, before any date
    // parsing.
    const QString text = QString::fromStdString(j.get<std::string>());
    const QDateTime parsed = tollis::networking::parseIso8601(text);
    if (!parsed.isValid())
        throw json::other_error::create(501, "\"" + j.get<std::string>() + "\" is not an ISO 8601 internet date-time", &j);
    value = parsed;
}

} // namespace nlohmann
