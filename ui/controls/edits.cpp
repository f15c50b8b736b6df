// The upper-casing edit and the drop-down list.
#include "ui/controls/edits.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QValidator>

#include "ui/controls/failure.h"
#include "ui/controls/focus.h"
#include "ui/controls/text1252.h"

namespace velmoro::ui {
namespace {

// Turns every edit into upper case; the line edit takes the changed text as its own.
class UpperCaseValidator : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        input = UpperCase1252(input);
        return Acceptable;
    }
};

}  // namespace

UpperCaseEdit::UpperCaseEdit(QWidget* parent) : QLineEdit(parent) {
    setValidator(new UpperCaseValidator(this));
}

void UpperCaseEdit::setColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

QColor UpperCaseEdit::color() const {
    return palette().color(QPalette::Base);
}

void UpperCaseEdit::setVisible(bool visible) {
    ReleaseFocusBeforeHiding(this, visible);
    QLineEdit::setVisible(visible);
}

void UpperCaseEdit::keyReleaseEvent(QKeyEvent* event) {
    Guarded([&] {
        QLineEdit::keyReleaseEvent(event);
        emit keyUp(event);
    });
}

void UpperCaseEdit::focusInEvent(QFocusEvent* event) {
    Guarded([&] {
        QLineEdit::focusInEvent(event);
        if (IsFocusMoveInWindow(event->reason())) {
            emit focusEntered();
        }
    });
}

void UpperCaseEdit::focusOutEvent(QFocusEvent* event) {
    Guarded([&] {
        QLineEdit::focusOutEvent(event);
        if (IsFocusMoveInWindow(event->reason())) {
            emit focusLeft();
        }
    });
}

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
}

void DropDownList::setColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Button, color);
    setPalette(p);
}

QColor DropDownList::color() const {
    return palette().color(QPalette::Base);
}

void DropDownList::setVisible(bool visible) {
    ReleaseFocusBeforeHiding(this, visible);
    QComboBox::setVisible(visible);
}

void DropDownList::focusInEvent(QFocusEvent* event) {
    Guarded([&] {
        QComboBox::focusInEvent(event);
        if (IsFocusMoveInWindow(event->reason())) {
            emit focusEntered();
        }
    });
}

void DropDownList::focusOutEvent(QFocusEvent* event) {
    Guarded([&] {
        QComboBox::focusOutEvent(event);
        if (IsFocusMoveInWindow(event->reason())) {
            emit focusLeft();
        }
    });
}

}  // namespace velmoro::ui
