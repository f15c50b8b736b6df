// What the input controls of the layer share: background colour, focus reports, key releases.
#pragma once

#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

#include "ui/controls/failure.h"
#include "ui/controls/focus.h"

namespace velmoro::ui {

// A Qt input control as the windows use it: a background colour of its own;
// gaining and losing the focus inside its window reported through
// focusMoved (not when another window or a box takes the focus away); a key
// released in it reported through keyReleased; hiding it focused leaves no
// control focused (see ReleaseFocusBeforeHiding). The concrete control turns
// the reports into its signals.
template <class Base>
class InputControl : public Base {
  public:
    using Base::Base;

    // The background colour; red marks an invalid input.
    virtual void setColor(const QColor& color) {
        QPalette p = this->palette();
        p.setColor(QPalette::Base, color);
        this->setPalette(p);
    }
    QColor color() const { return this->palette().color(QPalette::Base); }

    void setVisible(bool visible) override {
        ReleaseFocusBeforeHiding(this, visible);
        Base::setVisible(visible);
    }

  protected:
    virtual void focusMoved(bool /*entered*/) {}
    virtual void keyReleased(QKeyEvent* /*event*/) {}

    void focusInEvent(QFocusEvent* event) override {
        Guarded([&] {
            Base::focusInEvent(event);
            if (GainsFocusInWindow(this, event->reason())) {
                focusMoved(true);
            }
        });
    }

    void focusOutEvent(QFocusEvent* event) override {
        Guarded([&] {
            Base::focusOutEvent(event);
            if (LosesFocusInWindow(this, event->reason())) {
                focusMoved(false);
            }
        });
    }

    void keyReleaseEvent(QKeyEvent* event) override {
        Guarded([&] {
            Base::keyReleaseEvent(event);
            keyReleased(event);
        });
    }
};

}  // namespace velmoro::ui
