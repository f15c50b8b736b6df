// Focus rules shared by the controls of the layer.
#pragma once

#include <QApplication>
#include <QWidget>

namespace velmoro::ui {

// True for focus moves made inside a window (keys, mouse, the program); false
// for those Qt makes when another window, a box or a pop-up takes the focus
// away or gives it back.
inline bool IsFocusMoveInWindow(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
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
