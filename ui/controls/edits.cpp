// The upper-casing edit and the drop-down list.
#include "ui/controls/edits.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOption>
#include <QStyledItemDelegate>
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

// Items of the open list at the list's item height.
class ItemHeightDelegate : public QStyledItemDelegate {
  public:
    ItemHeightDelegate(const int& height, QObject* parent)
        : QStyledItemDelegate(parent), height_(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (height_ > 0) {
            size.setHeight(height_);
        }
        return size;
    }

  private:
    const int& height_;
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
    setItemDelegate(new ItemHeightDelegate(itemHeight_, this));
}

void DropDownList::setItemHeight(int pixels) {
    itemHeight_ = pixels;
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

// Drawn as a narrow field with a small arrow button, so that a list only 32
// pixels wide still shows its item.
void DropDownList::paintEvent(QPaintEvent*) {
    Guarded([this] {
        QPainter painter(this);
        const QRect box = rect();
        painter.fillRect(box.adjusted(1, 1, -1, -1), palette().color(QPalette::Base));
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.rect = box;
        frame.lineWidth = 1;
        frame.state |= QStyle::State_Sunken;
        style()->drawPrimitive(QStyle::PE_FrameLineEdit, &frame, &painter, this);

        const int arrowWidth = 13;
        const QRect arrowBox(box.right() - arrowWidth - 1, box.top() + 2, arrowWidth,
                             box.height() - 4);
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = arrowBox;
        button.state |= QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &button, &painter, this);
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = arrowBox.adjusted(3, 4, -3, -4);
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, this);

        const QRect textBox(box.left() + 3, box.top() + 2, arrowBox.left() - box.left() - 4,
                            box.height() - 4);
        if (hasFocus()) {
            painter.fillRect(textBox, palette().color(QPalette::Highlight));
            painter.setPen(palette().color(QPalette::HighlightedText));
        } else {
            painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                           QPalette::Text));
        }
        painter.drawText(textBox.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         currentText());
    });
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
