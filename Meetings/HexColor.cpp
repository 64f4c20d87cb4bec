#include "HexColor.h"

namespace tollis::meetings {

namespace {

int hexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// Reads `digits` as one unsigned base-16 number; nothing when any character
// is not a hexadecimal digit (or there are none).
std::optional<quint32> readHex(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    quint32 value = 0;
    for (const QChar c : digits) {
        const int d = hexDigit(c);
        if (d < 0)
            return std::nullopt;
        value = value * 16 + quint32(d);
    }
    return value;
}

} // namespace

std::optional<RgbColor> HexColor::parse(const QString &text)
{
    QString cleaned = text.trimmed();
    cleaned.remove(u'#');
    if (cleaned.size() != 6)
        return std::nullopt;

    // An unsigned number in base 16: a leading "+" is allowed, a leading "-"
    // only for zero (which reads the same either way).
    std::optional<quint32> value;
    if (cleaned.front() == u'+') {
        value = readHex(QStringView(cleaned).mid(1));
    } else if (cleaned.front() == u'-') {
        value = readHex(QStringView(cleaned).mid(1));
        if (value && *value != 0)
            value.reset();
    } else {
        value = readHex(cleaned);
    }
    if (!value)
        return std::nullopt;

    const quint32 v = *value;
    return RgbColor{int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)};
}

} // namespace tollis::meetings
