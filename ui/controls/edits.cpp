// The upper-casing edit and the drop-down list.
#include "ui/controls/edits.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QValidator>

#include "ui/controls/failure.h"
#include "ui/controls/text1252.h"

namespace velmoro::ui {

// Puts every change of the edit through its typing rule; the line edit takes
// the changed text as its own.
class UpperCaseValidator : public QValidator {
  public:
    explicit UpperCaseValidator(UpperCaseEdit* edit) : QValidator(edit), edit_(edit) {}

    State validate(QString& input, int& pos) const override {
        const QString ruled = edit_->typed(input);
        if (ruled != input) {
            pos = qMin(edit_->typed(input.left(pos)).size(), ruled.size());
            input = ruled;
        }
        return Acceptable;
    }

  private:
    UpperCaseEdit* edit_;
};

namespace {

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

EditKind KindOfKey(const QKeyEvent& key) {
    if (key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete) {
        return EditKind::Erasing;
    }
    const Qt::KeyboardModifiers commands =
        key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier);
    if (commands == Qt::NoModifier && !key.text().isEmpty() && key.text().front().isPrint()) {
        return EditKind::Typing;
    }
    return EditKind::Other;
}

}  // namespace

UpperCaseEdit::UpperCaseEdit(QWidget* parent) : InputControl<QLineEdit>(parent) {
    setValidator(new UpperCaseValidator(this));
    ConnectGuarded(this, &QLineEdit::textChanged, this,
                   [this](const QString& text) { textChangedByQt(text); });
    connect(this, &QLineEdit::cursorPositionChanged, this,
            [this](int, int caret) { shown_.caret = caret; });
}

void UpperCaseEdit::setTypingRule(TextRule rule) {
    typingRule_ = std::move(rule);
    setTextQuietly(QLineEdit::text(), cursorPosition());
}

void UpperCaseEdit::setPastingRule(TextRule rule) {
    pastingRule_ = std::move(rule);
}

QString UpperCaseEdit::typed(const QString& text) const {
    return typingRule_ ? typingRule_(text) : UpperCase1252(text);
}

void UpperCaseEdit::setTextQuietly(const QString& text, int caret) {
    quiet_ = true;
    QLineEdit::setText(text);
    setCursorPosition(caret);
    quiet_ = false;
    shown_ = {QLineEdit::text(), cursorPosition()};
    keyTyped_ = false;
}

void UpperCaseEdit::setText(const QString& text) {
    setTextQuietly(text, static_cast<int>(text.size()));
    history_.clear();
}

void UpperCaseEdit::clear() {
    setText(QString());
}

// Every change the user makes comes through here, before the caret moves.
void UpperCaseEdit::textChangedByQt(const QString& text) {
    if (!quiet_) {
        history_.beforeEdit(shown_, pendingKind_, shown_.caret);
    }
    shown_.text = text;
}

void UpperCaseEdit::replaceForKey(const QString& text, int caret) {
    if (!keyTyped_) {
        history_.beforeEdit(shown_, EditKind::Other, shown_.caret);
    }
    setTextQuietly(text, caret);
    deselect();
    history_.breakRun();
}

void UpperCaseEdit::pasteText(const QString& text) {
    const QString ruled = pastingRule_ ? pastingRule_(text) : typed(text);
    if (ruled.isEmpty() && !hasSelectedText()) {
        return;
    }
    pendingKind_ = EditKind::Other;
    insert(ruled);
    history_.breakRun();
    keyTyped_ = false;
}

void UpperCaseEdit::editWithoutKey(const std::function<void()>& edit) {
    const QString before = QLineEdit::text();
    edit();
    if (QLineEdit::text() != before) {
        emit changedWithoutKey();
    }
}

void UpperCaseEdit::undo() {
    if (history_.canUndo()) {
        const State back = history_.undo(shown_);
        setTextQuietly(back.text, back.caret);
    }
}

void UpperCaseEdit::redo() {
    if (history_.canRedo()) {
        const State again = history_.redo(shown_);
        setTextQuietly(again.text, again.caret);
    }
}

void UpperCaseEdit::focusMoved(bool entered) {
    if (entered) {
        emit focusEntered();
    } else {
        emit focusLeft();
    }
}

void UpperCaseEdit::keyReleased(QKeyEvent* event) {
    emit keyUp(event);
}

void UpperCaseEdit::keyPressEvent(QKeyEvent* event) {
    Guarded([&] {
        event->ignore();
        emit keyDown(event);
        if (event->isAccepted()) {
            return;
        }
        event->accept();
        if (event->matches(QKeySequence::Undo)) {
            undo();
            return;
        }
        if (IsRedoKey(*event)) {
            redo();
            return;
        }
        if (event->matches(QKeySequence::Paste)) {
            if (!isReadOnly()) {
                pasteText(QApplication::clipboard()->text());
            }
            return;
        }
        const QString before = QLineEdit::text();
        pendingKind_ = KindOfKey(*event);
        QLineEdit::keyPressEvent(event);
        pendingKind_ = EditKind::Other;
        keyTyped_ = QLineEdit::text() != before;
        if (keyTyped_) {
            history_.afterEdit(cursorPosition());
        }
    });
}

void UpperCaseEdit::contextMenuEvent(QContextMenuEvent* event) {
    Guarded([&] {
        EditMenuEntries entries;
        entries.undo = [this] { editWithoutKey([this] { undo(); }); };
        entries.redo = [this] { editWithoutKey([this] { redo(); }); };
        entries.cut = [this] { editWithoutKey([this] { cut(); }); };
        entries.copy = [this] { copy(); };
        entries.paste = [this] {
            editWithoutKey([this] { pasteText(QApplication::clipboard()->text()); });
        };
        entries.erase = [this] { editWithoutKey([this] { backspace(); }); };
        entries.selectAll = [this] { selectAll(); };
        entries.canUndo = canUndo();
        entries.canRedo = canRedo();
        entries.hasSelection = hasSelectedText();
        entries.readOnly = isReadOnly();
        entries.canPaste = !QApplication::clipboard()->text().isEmpty();
        NewEditMenu(this, entries)->popup(event->globalPos());
    });
}

// The middle button pastes the X11 selection, through the rule like any paste.
void UpperCaseEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection() &&
        !isReadOnly()) {
        Guarded([&] {
            deselect();
            editWithoutKey(
                [this] { pasteText(QApplication::clipboard()->text(QClipboard::Selection)); });
        });
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void UpperCaseEdit::dropEvent(QDropEvent* event) {
    if (event->source() == this || isReadOnly() || !event->mimeData()->hasText()) {
        QLineEdit::dropEvent(event);
        return;
    }
    Guarded([&] {
        deselect();
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        const QString dropped = event->mimeData()->text();
        editWithoutKey([&] { pasteText(dropped); });
        event->acceptProposedAction();
    });
}

DropDownList::DropDownList(QWidget* parent) : InputControl<QComboBox>(parent) {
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

void DropDownList::focusMoved(bool entered) {
    if (entered) {
        emit focusEntered();
    } else {
        emit focusLeft();
    }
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

void TextArea::keyPressEvent(QKeyEvent* event) {
    if (IsRedoKey(*event) && !isReadOnly()) {
        Guarded([this] { redo(); });
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TextArea::contextMenuEvent(QContextMenuEvent* event) {
    Guarded([&] {
        QMenu* menu = createStandardContextMenu(event->pos());
        menu->setAttribute(Qt::WA_DeleteOnClose);
        if (auto* redo = menu->findChild<QAction*>(QStringLiteral("edit-redo"))) {
            const QString caption = redo->text().section(QLatin1Char('\t'), 0, 0);
            redo->setText(caption + QLatin1Char('\t') +
                          RedoKeysShown().toString(QKeySequence::NativeText));
        }
        menu->popup(event->globalPos());
    });
}

}  // namespace velmoro::ui
