/*
 * Turns a QVariant from C++ or QML into a meeting list. A typed list passes through as it is, a
 * QJSValue is first converted to a plain variant, and a QVariantList is accepted only when every
 * item holds a MeetEntity.
 */
#include "MeetListVariant.h"

#include <QJSValue>
#include <QLoggingCategory>

namespace tollis::app::MeetListVariant {

using meetings::MeetEntity;

namespace {
Q_LOGGING_CATEGORY(lcMeetList, "tollis.schedule")

std::optional<QList<MeetEntity>> notAList(const QVariant &value)
{
    qCWarning(lcMeetList) << "not a list of meetings:" << value.metaType().name();
    return std::nullopt;
}
} // namespace

std::optional<QList<MeetEntity>> meets(const QVariant &value)
{
    // An absent or null value gives an empty list rather than nothing, so callers can clear a view
    // this way.
    if (!value.isValid() || value.isNull())
        return QList<MeetEntity>{};
    if (value.metaType() == QMetaType::fromType<QList<MeetEntity>>())
        return value.value<QList<MeetEntity>>();
    QVariant list = value;
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        list = value.value<QJSValue>().toVariant();
    if (list.metaType() != QMetaType::fromType<QVariantList>())
        return notAList(value);
    QList<MeetEntity> result;
    const QVariantList items = list.toList();
    result.reserve(items.size());
    for (const QVariant &item : items) {
        // One wrong item rejects the whole list, and the warning names that item's type, not the
        // list's.
        if (item.metaType() != QMetaType::fromType<MeetEntity>())
            return notAList(item);
        result.append(item.value<MeetEntity>());
    }
    return result;
}

} // namespace tollis::app::MeetListVariant
