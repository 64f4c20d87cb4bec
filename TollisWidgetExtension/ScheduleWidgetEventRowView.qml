import QtQuick

// One timed meeting of the widget's list: the start time (and under it the
// length, when asked), a bar in the meeting's colour as high as the row,
// and the title on one line. Every text comes written from the view model.
Row {
    id: row

    required property string name
    required property color rowColor
    required property string timeText
    required property string durationText
    required property bool showsDuration
    required property int cardHeight
    required property int timePixelSize
    required property int titlePixelSize
    required property color primaryColor
    required property color secondaryColor

    Column {
        id: timeColumn
        spacing: 0
        Text {
            objectName: "timeText"
            text: row.timeText
            textFormat: Text.PlainText
            color: row.primaryColor
            font.pixelSize: row.timePixelSize
            font.weight: Font.Thin
        }
        Text {
            objectName: "durationText"
            visible: row.showsDuration
            text: row.durationText
            textFormat: Text.PlainText
            color: row.secondaryColor
            font.pixelSize: 8
        }
    }
    Rectangle {
        width: 2
        height: row.cardHeight
        color: row.rowColor
    }
    Text {
        objectName: "titleText"
        width: Math.max(0, row.width - timeColumn.width - 2 - 2 * row.spacing)
        text: row.name
        textFormat: Text.PlainText
        color: row.primaryColor
        font.pixelSize: row.titlePixelSize
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
