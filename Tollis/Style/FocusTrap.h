#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <QQuickWindow>

namespace tollis::style {

// Keeps the keyboard with an overlay while it is open and hands it back when
// it closes. Every Popup, Dialog and Menu of the style has one, and so has the
// shared delete confirmation; a screen's own Item-based overlay can use one
// the same way.
//
// While `active` and `scope` is in a window:
// - On opening, the item that had the focus is remembered and `initialFocus`
//   (when set) takes it.
// - With `keepsFocus`, the scope is modal for the keyboard: Tab and Shift+Tab
//   cycle through the Tab stops inside it, focus taken by anything behind it
//   (in the same window layer) comes straight back, and Escape reaches the
//   scope's own key handlers even where the window has an Escape shortcut.
//   A popup opened above it keeps the focus it takes. Popups leave this off:
//   Qt already fences Tab inside them and closes them on Escape.
// - On closing (`active` false, the scope or this object destroyed), if the
//   focus was still inside, it goes to `focusAfterClose`, else to the item
//   remembered at opening, else to the first Tab stop of `fallbackFocus` (or
//   that item itself): the first of them that a user can see. Focus moved out
//   on purpose before closing is left where it was.
class FocusTrap : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged FINAL)
    Q_PROPERTY(QQuickItem *scope READ scope WRITE setScope NOTIFY scopeChanged FINAL)
    Q_PROPERTY(bool keepsFocus READ keepsFocus WRITE setKeepsFocus NOTIFY keepsFocusChanged FINAL)
    Q_PROPERTY(QQuickItem *initialFocus READ initialFocus WRITE setInitialFocus NOTIFY initialFocusChanged FINAL)
    Q_PROPERTY(QQuickItem *focusAfterClose READ focusAfterClose WRITE setFocusAfterClose NOTIFY focusAfterCloseChanged FINAL)
    Q_PROPERTY(QQuickItem *fallbackFocus READ fallbackFocus WRITE setFallbackFocus NOTIFY fallbackFocusChanged FINAL)

public:
    explicit FocusTrap(QObject *parent = nullptr);
    ~FocusTrap() override;

    [[nodiscard]] bool isActive() const { return m_active; }
    void setActive(bool active);
    [[nodiscard]] QQuickItem *scope() const { return m_scope; }
    void setScope(QQuickItem *scope);
    [[nodiscard]] bool keepsFocus() const { return m_keepsFocus; }
    void setKeepsFocus(bool keepsFocus);
    [[nodiscard]] QQuickItem *initialFocus() const { return m_initialFocus; }
    void setInitialFocus(QQuickItem *item);
    [[nodiscard]] QQuickItem *focusAfterClose() const { return m_focusAfterClose; }
    void setFocusAfterClose(QQuickItem *item);
    [[nodiscard]] QQuickItem *fallbackFocus() const { return m_fallbackFocus; }
    void setFallbackFocus(QQuickItem *item);
    [[nodiscard]] bool isEngaged() const { return m_window != nullptr; }

    // Whether a user can see `item`: in a window, visible, enabled, not empty
    // and not fully transparent.
    [[nodiscard]] static bool isUsable(const QQuickItem *item);
    // The next (or previous) Tab stop after `from` that lies inside `scope`,
    // going round; null when the scope has none.
    [[nodiscard]] static QQuickItem *nextTabStopInside(QQuickItem *scope, QQuickItem *from, bool forward);
    // Whether `item` lies inside the shown scope of an engaged trap that
    // keeps the focus: that trap places the keyboard while it is open and
    // when it closes, and nothing else should move it out meanwhile.
    [[nodiscard]] static bool keepsFocusAt(const QQuickItem *item);

Q_SIGNALS:
    void activeChanged();
    void scopeChanged();
    void keepsFocusChanged();
    void initialFocusChanged();
    void focusAfterCloseChanged();
    void fallbackFocusChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void update();
    void engage(QQuickWindow *window);
    void release();
    void noteFocus();
    void takeFocusInsideLater();
    [[nodiscard]] bool isInside(const QQuickItem *item) const;
    [[nodiscard]] bool isAboveScope(const QQuickItem *item) const;
    [[nodiscard]] bool isScopeShown() const;

    bool m_active = false;
    bool m_keepsFocus = false;
    QPointer<QQuickItem> m_scope;
    QPointer<QQuickItem> m_initialFocus;
    QPointer<QQuickItem> m_focusAfterClose;
    QPointer<QQuickItem> m_fallbackFocus;

    // While engaged.
    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_focusBefore;
    Qt::FocusReason m_focusBeforeReason = Qt::OtherFocusReason;
    QPointer<QQuickItem> m_lastInside;
    bool m_focusInside = false;
    bool m_moving = false;
    QMetaObject::Connection m_focusConnection;
};

} // namespace tollis::style
