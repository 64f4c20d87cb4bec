import QtQuick
import Tollis

// The projects workspace.
ScreenPlaceholder {
    objectName: "projectsView"
    titleKey: "projects-screen-title"
    iconName: "checklist"
}
