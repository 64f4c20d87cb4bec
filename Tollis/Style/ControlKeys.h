#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tollis::style {

// What the keyboard does on the style's controls beyond Qt's defaults:
// - `ControlKeys.returnClicks`: Return and Enter on a focused button, check
//   box, switch, delegate or stepper do exactly what Space does (pressed while
//   held, toggled and clicked on release), so the key a user expects works
//   everywhere. Handlers a screen gives Return on such a control are not
//   reached: the press has become a click.
// - `ControlKeys.tabLeaves`: Tab and Shift+Tab move the focus on from a
//   multi-line field instead of typing a tab; Ctrl+Tab types one.
class ControlKeys : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ControlKeys is an attached property")
    QML_ATTACHED(ControlKeys)

    Q_PROPERTY(bool returnClicks READ returnClicks WRITE setReturnClicks NOTIFY returnClicksChanged FINAL)
    Q_PROPERTY(bool tabLeaves READ tabLeaves WRITE setTabLeaves NOTIFY tabLeavesChanged FINAL)

public:
    explicit ControlKeys(QObject *attachee);

    static ControlKeys *qmlAttachedProperties(QObject *object);

    [[nodiscard]] bool returnClicks() const { return m_returnClicks; }
    void setReturnClicks(bool enabled);
    [[nodiscard]] bool tabLeaves() const { return m_tabLeaves; }
    void setTabLeaves(bool enabled);

Q_SIGNALS:
    void returnClicksChanged();
    void tabLeavesChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool forwardReturnAsSpace(QKeyEvent *event);
    bool moveFocusOnTab(QKeyEvent *event);

    QPointer<QQuickItem> m_item;
    bool m_returnClicks = false;
    bool m_tabLeaves = false;
    // A Return press that became a Space press; its release follows it.
    bool m_returnHeld = false;
    bool m_typingTab = false;
};

} // namespace tollis::style
