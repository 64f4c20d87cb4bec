#include "CGColorHexUtil.h"

#include "MeetSystemDesignEnum.h"

#include <cmath>
#include <cstdint>

namespace tollis::meetings {

namespace {

// Like C's "%02X" applied to a 64-bit value passed where an unsigned int is
// read: the low 32 bits, upper case, at least two digits.
QString hexByte(std::int64_t value)
{
    const auto low = static_cast<std::uint32_t>(static_cast<std::uint64_t>(value));
    return QStringLiteral("%1").arg(low, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString CGColorHexUtil::hexString(const ColorComponents &from)
{
    if (!from.components || from.components->size() < 3)
        return MeetSystemDesignEnum::defaultColorHex();
    QString text = QStringLiteral("#");
    for (qsizetype i = 0; i < 3; ++i) {
        const double product = from.components->at(i) * 255.0;
        // 2^63 itself does not fit; anything strictly inside does.
        if (!std::isfinite(product) || product >= 9223372036854775808.0 || product < -9223372036854775808.0)
            return MeetSystemDesignEnum::defaultColorHex();
        text += hexByte(static_cast<std::int64_t>(product));
    }
    return text;
}

} // namespace tollis::meetings
