#pragma once

#include <MeetEntity.h>

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace tollis::app {

// The state of a view that shows one meeting and opens its detail in a
// popover (a timeline card, an all-day row): whether the detail is open,
// the meeting's colour, the background and the text colour that go with
// the state (text always readable on its background), and
// the detail's edit and delete, which close the popover first and then hand
// the view's own meeting on. Main thread.
class MeetDetailPopoverController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant meet READ meetVariant WRITE setMeetVariant NOTIFY meetChanged)
    Q_PROPERTY(QString title READ title NOTIFY meetChanged)
    // The meeting's colour, or the accent colour when it names none.
    Q_PROPERTY(QColor color READ color NOTIFY meetChanged)
    Q_PROPERTY(bool isShowingDetail READ isShowingDetail WRITE setShowingDetail NOTIFY isShowingDetailChanged)
    // What the view is drawn on (the window's colour); the tint of a closed
    // view lies over it.
    Q_PROPERTY(QColor surfaceColor READ surfaceColor WRITE setSurfaceColor NOTIFY lookChanged)
    // Closed: the meeting's colour on a tint of it; open: white on the full
    // colour. Either moves toward the palette's text colour as far as it
    // takes to be read there (Color::readableText).
    Q_PROPERTY(QColor textColor READ textColor NOTIFY lookChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY lookChanged)

public:
    explicit MeetDetailPopoverController(QObject *parent = nullptr);

    [[nodiscard]] const meetings::MeetEntity &meet() const { return m_meet; }
    void setMeet(const meetings::MeetEntity &meet);
    [[nodiscard]] QVariant meetVariant() const { return QVariant::fromValue(m_meet); }
    // Anything but a MeetEntity is ignored.
    void setMeetVariant(const QVariant &meet);

    [[nodiscard]] QString title() const { return m_meet.metName; }
    [[nodiscard]] QColor color() const { return m_color; }
    [[nodiscard]] bool isShowingDetail() const { return m_isShowingDetail; }
    void setShowingDetail(bool showing);
    [[nodiscard]] QColor surfaceColor() const;
    void setSurfaceColor(const QColor &color);
    [[nodiscard]] QColor textColor() const;
    [[nodiscard]] QColor backgroundColor() const;

    // A click on the view: opens the detail (never closes it).
    Q_INVOKABLE void showDetail() { setShowingDetail(true); }
    // The popover closed by itself (Escape, a click outside): nothing else.
    Q_INVOKABLE void dismissDetail() { setShowingDetail(false); }
    // The detail's edit and delete: the popover closes, then the meeting goes.
    Q_INVOKABLE void requestEdit();
    Q_INVOKABLE void requestDelete();

    // Where the popover goes beside the view, in window coordinates.
    Q_INVOKABLE [[nodiscard]] QPointF popoverPosition(const QRectF &anchor, const QSizeF &popup,
                                                      const QSizeF &window) const;

Q_SIGNALS:
    void meetChanged();
    void isShowingDetailChanged();
    // The colours shown: the meeting's colour or the open detail changed.
    void lookChanged();
    void editRequested(const QVariant &meet);
    void deleteRequested(const QVariant &meet);

protected:
    // A meeting with another id than the last one.
    virtual void meetIdentityChanged() {}

private:
    meetings::MeetEntity m_meet;
    QColor m_color;
    // Invalid until set: the palette's window colour.
    QColor m_surfaceColor;
    bool m_isShowingDetail = false;
    bool m_hasMeet = false;
};

} // namespace tollis::app
