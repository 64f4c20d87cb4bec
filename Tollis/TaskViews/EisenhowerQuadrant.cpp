/*
 * Converts between the domain's optional Eisenhower tag and the QML-facing quadrant enumeration,
 * and derives the title keys, colours and picker list from that. The quadrant-based methods go
 * through tag(), so None or an out-of-range number ends up at the "none" key or an invalid colour.
 */
#include "EisenhowerQuadrant.h"

#include "Color.h"

namespace tollis::app {

using tasks::EisenhowerTagEnum;

EisenhowerTagDisplay::EisenhowerTagDisplay(QObject *parent)
    : QObject(parent)
{
}

QString EisenhowerTagDisplay::titleKey(EisenhowerTagEnum tag)
{
    switch (tag) {
    case EisenhowerTagEnum::doIt:
        return QStringLiteral("eisenhower-tag-do");
    case EisenhowerTagEnum::planning:
        return QStringLiteral("eisenhower-tag-planning");
    case EisenhowerTagEnum::delegate:
        return QStringLiteral("eisenhower-tag-delegate");
    case EisenhowerTagEnum::delete_:
        return QStringLiteral("eisenhower-tag-delete");
    }
    // Reached only for a value outside the four enumerators.
    return noneTitleKey();
}

QString EisenhowerTagDisplay::noneTitleKey()
{
    return QStringLiteral("eisenhower-tag-none");
}

EisenhowerQuadrant EisenhowerTagDisplay::quadrant(std::optional<EisenhowerTagEnum> tag)
{
    if (!tag)
        return EisenhowerQuadrant::None;
    switch (*tag) {
    case EisenhowerTagEnum::doIt:
        return EisenhowerQuadrant::DoIt;
    case EisenhowerTagEnum::planning:
        return EisenhowerQuadrant::Planning;
    case EisenhowerTagEnum::delegate:
        return EisenhowerQuadrant::Delegate;
    case EisenhowerTagEnum::delete_:
        return EisenhowerQuadrant::Delete;
    }
    // An out-of-range domain tag maps to None, like an absent one.
    return EisenhowerQuadrant::None;
}

std::optional<EisenhowerTagEnum> EisenhowerTagDisplay::tag(EisenhowerQuadrant quadrant)
{
    switch (quadrant) {
    case EisenhowerQuadrant::None:
        return std::nullopt;
    case EisenhowerQuadrant::DoIt:
        return EisenhowerTagEnum::doIt;
    case EisenhowerQuadrant::Planning:
        return EisenhowerTagEnum::planning;
    case EisenhowerQuadrant::Delegate:
        return EisenhowerTagEnum::delegate;
    case EisenhowerQuadrant::Delete:
        return EisenhowerTagEnum::delete_;
    }
    return std::nullopt;
}

QString EisenhowerTagDisplay::titleKeyOf(EisenhowerQuadrant quadrant) const
{
    const auto domainTag = tag(quadrant);
    // For example, Delegate gives "eisenhower-tag-delegate", and None gives "eisenhower-tag-none".
    return domainTag ? titleKey(*domainTag) : noneTitleKey();
}

QColor EisenhowerTagDisplay::colorOf(EisenhowerQuadrant quadrant) const
{
    const auto domainTag = tag(quadrant);
    // The domain supplies the hex string; Color::fromHex turns it into a QColor.
    return domainTag ? Color::fromHex(tasks::EisenhowerTag::colorHex(*domainTag)) : QColor();
}

QVariantList EisenhowerTagDisplay::pickerQuadrantList() const
{
    // None's number, 0, always comes first, followed by the domain's cases converted through
    // quadrant().
    QVariantList quadrants{static_cast<int>(EisenhowerQuadrant::None)};
    for (const EisenhowerTagEnum domainTag : tasks::EisenhowerTag::allCases)
        quadrants.append(static_cast<int>(quadrant(domainTag)));
    return quadrants;
}

} // namespace tollis::app
