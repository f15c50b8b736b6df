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

// A control that is about to be hidden gives up the focus to no other control;
// Qt itself would pass it along the tab chain.
inline void ReleaseFocusBeforeHiding(QWidget* control, bool visible) {
    QWidget* focused = QApplication::focusWidget();
    if (!visible && focused != nullptr && (focused == control || control->isAncestorOf(focused))) {
        focused->clearFocus();
    }
}

}  // namespace velmoro::ui
