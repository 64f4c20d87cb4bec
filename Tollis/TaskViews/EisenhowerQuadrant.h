#pragma once

#include <EisenhowerTagEnum.h>

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tollis::app::eisenhower {
Q_NAMESPACE
QML_NAMED_ELEMENT(EisenhowerQuadrant)

// A task's quadrant as the views pass it around: one of the four quadrants
// of EisenhowerTagEnum, or None for a task without one. QML needs a value
// for "no quadrant" and upper-case names, hence this mirror of the domain
// enumeration.
enum class EisenhowerQuadrant {
    None,
    DoIt,
    Planning,
    Delegate,
    Delete,
};
Q_ENUM_NS(EisenhowerQuadrant)

} // namespace tollis::app::eisenhower

namespace tollis::app {

using eisenhower::EisenhowerQuadrant;

// What the task views show of a quadrant: its title key, its colour, and
// the choices of the quadrant picker, plus the conversions between the
// domain's optional tag and EisenhowerQuadrant.
class EisenhowerTagDisplay : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(EisenhowerTags)
    QML_SINGLETON
    // None, then the four quadrants in the domain's order, as numbers of
    // EisenhowerQuadrant.
    Q_PROPERTY(QVariantList pickerQuadrants READ pickerQuadrantList CONSTANT)

public:
    explicit EisenhowerTagDisplay(QObject *parent = nullptr);

    // The localisation key of a quadrant ("eisenhower-tag-do", ...).
    [[nodiscard]] static QString titleKey(tasks::EisenhowerTagEnum tag);
    // The key of the picker's "no quadrant" choice and of the untagged box.
    [[nodiscard]] static QString noneTitleKey();

    [[nodiscard]] static EisenhowerQuadrant quadrant(std::optional<tasks::EisenhowerTagEnum> tag);
    [[nodiscard]] static std::optional<tasks::EisenhowerTagEnum> tag(EisenhowerQuadrant quadrant);

    Q_INVOKABLE [[nodiscard]] QString titleKeyOf(tollis::app::eisenhower::EisenhowerQuadrant quadrant) const;
    // The quadrant's colour; the untagged box draws in the secondary colour,
    // which only the view knows, so None gives an invalid colour.
    Q_INVOKABLE [[nodiscard]] QColor colorOf(tollis::app::eisenhower::EisenhowerQuadrant quadrant) const;

    [[nodiscard]] QVariantList pickerQuadrantList() const;
};

} // namespace tollis::app
