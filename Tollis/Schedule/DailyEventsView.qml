import QtQuick
import Tollis

// The daily schedule screen. It reads the window's pending alarm and day
// through `handOff` and clears each once it has acted on it.
ScreenPlaceholder {
    objectName: "dailyEventsView"

    property ContentViewModel handOff

    titleKey: "daily-events-screen-title"
    iconName: "calendar"
}
