// Focus rules shared by the controls of the layer.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

namespace velmoro::ui {

// True for focus moves made inside a window (keys, mouse, the program); false
// for those Qt makes when another window, a box or a pop-up takes the focus
// away or gives it back.
inline bool IsFocusMoveInWindow(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// A control gaining the focus gains it inside its window when the window is the
// active one: a window being activated may focus its field before Qt has taken
// the focus from the window that was active.
inline bool GainsFocusInWindow(const QWidget* control, Qt::FocusReason reason) {
    return IsFocusMoveInWindow(reason) && control->window()->isActiveWindow();
}

// A control losing the focus leaves it inside its window only for another
// control of the same window (or the window itself). Another window that
// takes the focus as it is activated, whatever reason it gives, or the
// application losing the activation, is no leaving of the field.
inline bool LosesFocusInWindow(const QWidget* control, Qt::FocusReason reason) {
    const QWidget* next = QApplication::focusWidget();
    return IsFocusMoveInWindow(reason) && next != nullptr && next->window() == control->window();
}

// The program puts the focus in a field as the Tab key does: the field's whole
// text selected, so that what the user types next replaces it. The field may
// have the focus already (a command worked with Enter leaves it there).
inline void FocusField(QWidget* field) {
    field->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        edit->selectAll();
    }
}

// A control that is about to be hidden gives up the focus to no other control:
// the window itself keeps it, so that Enter still reaches the window, Tab starts
// from the top of the tab order, and coming back to the window focuses nothing.
// Qt itself would pass the focus along the tab chain. The window's own focus
// control counts, so that this holds while another window is active too.
inline void ReleaseFocusBeforeHiding(QWidget* control, bool visible) {
    QWidget* focused = control->window()->focusWidget();
    if (!visible && focused != nullptr && (focused == control || control->isAncestorOf(focused))) {
        control->window()->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace velmoro::ui
