#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

namespace tollis::app {

// Keeps the keyboard focus among a screen's controls when the control that
// holds it goes away: a ticked task's row moves into the closed completed
// group, a deleted row is removed, an editor closes, a toggle is disabled
// while its change runs. Qt Quick then drops the focus on the enclosing
// scope (a list, the window), where keys reach nothing. The keeper moves it
// to the control that now stands where the lost one stood, or the next one
// in reading order, or else the last one before it. A screen that knows
// better names its `preferred` control (a form's first field); a view with a
// takeFocus() function picks its own control.
//
// Focus that a user or a popup moves elsewhere is left alone: the keeper
// acts only when the focus sits on nothing a user can reach (no control, a
// scope such as a list, a control now hidden or off) after the control it
// last saw focused inside `container` went away, or after falling back from
// it.
class FocusKeeper : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *container READ container WRITE setContainer NOTIFY containerChanged)
    // Takes the keyboard in place of the neighbour, when it can.
    Q_PROPERTY(QQuickItem *preferred READ preferred WRITE setPreferred NOTIFY preferredChanged)

public:
    explicit FocusKeeper(QObject *parent = nullptr);

    [[nodiscard]] QQuickItem *container() const { return m_container; }
    void setContainer(QQuickItem *container);
    [[nodiscard]] QQuickItem *preferred() const { return m_preferred; }
    void setPreferred(QQuickItem *preferred);

Q_SIGNALS:
    void containerChanged();
    void preferredChanged();

private:
    void watchWindow();
    void focusMoved();
    void settle();
    void hold(QQuickItem *focused);
    void recover();
    [[nodiscard]] bool focusPreferred();
    [[nodiscard]] bool isInside(const QQuickItem *item) const;
    [[nodiscard]] bool heldIsLost() const;
    [[nodiscard]] bool isStranded(QQuickItem *focused) const;
    [[nodiscard]] bool fellFromHeld(QQuickItem *focused) const;
    [[nodiscard]] QList<QQuickItem *> reachableControls() const;

    QPointer<QQuickItem> m_container;
    QPointer<QQuickItem> m_preferred;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_windowConnection;
    QMetaObject::Connection m_focusConnection;
    // The last control inside the container that had the focus, and where
    // it stood in the scene then.
    QPointer<QQuickItem> m_held;
    // Hidden or turned off, a control may keep the focus without the
    // window reporting a move: its own change is watched too.
    QMetaObject::Connection m_heldShownConnection;
    QMetaObject::Connection m_heldOnConnection;
    QRectF m_heldRect;
    // A control inside has had the focus: until then a stranded focus is
    // the window's start, not a loss.
    bool m_hasHeld = false;
    bool m_settleQueued = false;
};

} // namespace tollis::app
