#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tollis::app::sidebar {
Q_NAMESPACE
QML_NAMED_ELEMENT(SidebarItem)

// The sidebar's destinations, in the sidebar's order. A value is the
// identity of its row; "nothing chosen" is an absent optional, not a case.
enum class SidebarItemEnum {
    Schedule,
    Projects,
    Bitacora,
};
Q_ENUM_NS(SidebarItemEnum)

} // namespace tollis::app::sidebar

namespace tollis::app {
using sidebar::SidebarItemEnum;
}
