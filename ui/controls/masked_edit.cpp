// Masked edit: positions, typing, the text form and the exit check.
#include "ui/controls/masked_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>

#include "ui/controls/failure.h"
#include "ui/controls/focus.h"
#include "ui/controls/text1252.h"

namespace velmoro::ui {
namespace {

const QString kInvalidInput =
    QStringLiteral("Invalid input value.  Use escape key to abandon changes");

bool IsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Keys that only move the caret or the selection, or copy: QLineEdit handles them.
bool IsNavigation(QKeyEvent* event) {
    static const QKeySequence::StandardKey keys[] = {QKeySequence::MoveToNextChar,
                                                     QKeySequence::MoveToPreviousChar,
                                                     QKeySequence::MoveToNextWord,
                                                     QKeySequence::MoveToPreviousWord,
                                                     QKeySequence::MoveToStartOfLine,
                                                     QKeySequence::MoveToEndOfLine,
                                                     QKeySequence::MoveToStartOfBlock,
                                                     QKeySequence::MoveToEndOfBlock,
                                                     QKeySequence::MoveToStartOfDocument,
                                                     QKeySequence::MoveToEndOfDocument,
                                                     QKeySequence::SelectNextChar,
                                                     QKeySequence::SelectPreviousChar,
                                                     QKeySequence::SelectNextWord,
                                                     QKeySequence::SelectPreviousWord,
                                                     QKeySequence::SelectStartOfLine,
                                                     QKeySequence::SelectEndOfLine,
                                                     QKeySequence::SelectStartOfBlock,
                                                     QKeySequence::SelectEndOfBlock,
                                                     QKeySequence::SelectStartOfDocument,
                                                     QKeySequence::SelectEndOfDocument,
                                                     QKeySequence::SelectAll};
    for (const auto key : keys) {
        if (event->matches(key)) {
            return true;
        }
    }
    return false;
}

}  // namespace

MaskedEdit::MaskedEdit(const QString& editMask, QWidget* parent) : QLineEdit(parent) {
    parseMask(editMask);
    values_.fill(QChar(), positions_.size());
    entryValues_ = values_;
    setDragEnabled(false);
    setAcceptDrops(false);
    refresh(0);
}

void MaskedEdit::parseMask(const QString& editMask) {
    const QStringList parts = editMask.split(QLatin1Char(';'));
    const QString mask = parts.value(0);
    if (parts.size() > 1) {
        keepLiterals_ = parts.at(1) != QLatin1String("0");
    }
    if (parts.size() > 2 && !parts.at(2).isEmpty()) {
        blank_ = parts.at(2).at(0);
    }
    Case letterCase = Case::Keep;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar m = mask.at(i);
        Position position;
        position.letterCase = letterCase;
        switch (m.unicode()) {
            case '>':
                letterCase = Case::Upper;
                continue;
            case '<':
                if (i + 1 < mask.size() && mask.at(i + 1) == QLatin1Char('>')) {
                    ++i;
                    letterCase = Case::Keep;
                } else {
                    letterCase = Case::Lower;
                }
                continue;
            case '!':
                leadingBlanks_ = true;
                continue;
            case '\\':
                if (++i < mask.size()) {
                    position.literal = mask.at(i);
                    positions_.append(position);
                }
                continue;
            case 'L':
            case 'l':
                position.kind = Kind::Letter;
                break;
            case 'A':
            case 'a':
                position.kind = Kind::LetterOrDigit;
                break;
            case 'C':
            case 'c':
                position.kind = Kind::AnyChar;
                break;
            case '0':
            case '9':
                position.kind = Kind::Digit;
                break;
            case '#':
                position.kind = Kind::DigitOrSign;
                break;
            default:
                position.literal = m;
                positions_.append(position);
                continue;
        }
        position.required = m.isUpper() || m == QLatin1Char('0');
        positions_.append(position);
    }
}

bool MaskedEdit::accepts(int index, QChar c) const {
    if (!IsIn1252(c) || c.category() == QChar::Other_Control) {
        return false;
    }
    switch (positions_.at(index).kind) {
        case Kind::Letter:
            return IsLetter1252(c);
        case Kind::LetterOrDigit:
            return IsLetter1252(c) || IsDigit(c);
        case Kind::AnyChar:
            return true;
        case Kind::Digit:
            return IsDigit(c);
        case Kind::DigitOrSign:
            return IsDigit(c) || c == QLatin1Char('+') || c == QLatin1Char('-');
        case Kind::Literal:
            break;
    }
    return false;
}

QChar MaskedEdit::cased(int index, QChar c) const {
    switch (positions_.at(index).letterCase) {
        case Case::Upper:
            return UpperCase1252(c);
        case Case::Lower:
            return LowerCase1252(c);
        case Case::Keep:
            break;
    }
    return c;
}

int MaskedEdit::nextEditable(int from) const {
    for (int i = from; i < positionCount(); ++i) {
        if (positions_.at(i).kind != Kind::Literal) {
            return i;
        }
    }
    return -1;
}

int MaskedEdit::previousEditable(int before) const {
    for (int i = before - 1; i >= 0; --i) {
        if (positions_.at(i).kind != Kind::Literal) {
            return i;
        }
    }
    return -1;
}

QString MaskedEdit::text() const {
    QString result;
    int i = 0;
    while (i < positionCount()) {
        const Position& position = positions_.at(i);
        if (position.kind == Kind::Literal) {
            if (keepLiterals_) {
                result.append(position.literal);
            }
            ++i;
            continue;
        }
        // A run of editable positions up to the next literal.
        QString run;
        QString filled;
        int j = i;
        for (; j < positionCount() && positions_.at(j).kind != Kind::Literal; ++j) {
            const QChar value = values_.at(j);
            run.append(value.isNull() ? QLatin1Char(' ') : value);
            if (!value.isNull() || positions_.at(j).required) {
                filled.append(value.isNull() ? QLatin1Char(' ') : value);
            }
        }
        if (leadingBlanks_) {
            // Unfilled optional positions read as blanks in front of the run.
            run = QString(run.size() - filled.size(), QLatin1Char(' ')) + filled;
        }
        result.append(run);
        i = j;
    }
    return result;
}

void MaskedEdit::setText(const QString& text) {
    values_.fill(QChar(), positions_.size());
    qsizetype source = 0;
    for (int i = 0; i < positionCount() && source < text.size(); ++i) {
        if (positions_.at(i).kind == Kind::Literal) {
            if (keepLiterals_) {
                ++source;
            }
            continue;
        }
        const QChar c = text.at(source++);
        if (c != QLatin1Char(' ') && accepts(i, c)) {
            values_[i] = cased(i, c);
        }
    }
    edited_ = false;
    if (hasFocus()) {
        entryValues_ = values_;
        entryEdited_ = false;
    }
    refresh(0);
}

void MaskedEdit::clear() {
    setText(QString());
}

int MaskedEdit::firstUnfilledRequired() const {
    for (int i = 0; i < positionCount(); ++i) {
        if (positions_.at(i).required && values_.at(i).isNull()) {
            return i;
        }
    }
    return -1;
}

bool MaskedEdit::acceptLeave() {
    if (!edited_) {
        return true;
    }
    const int failing = firstUnfilledRequired();
    if (failing < 0) {
        return true;
    }
    QApplication::beep();
    setCursorPosition(failing);
    ReportFailure(kInvalidInput);
    return false;
}

void MaskedEdit::setColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

QColor MaskedEdit::color() const {
    return palette().color(QPalette::Base);
}

void MaskedEdit::setVisible(bool visible) {
    ReleaseFocusBeforeHiding(this, visible);
    QLineEdit::setVisible(visible);
}

QString MaskedEdit::displayText() const {
    QString shown;
    shown.reserve(positionCount());
    for (int i = 0; i < positionCount(); ++i) {
        if (positions_.at(i).kind == Kind::Literal) {
            shown.append(positions_.at(i).literal);
        } else {
            shown.append(values_.at(i).isNull() ? blank_ : values_.at(i));
        }
    }
    return shown;
}

void MaskedEdit::refresh(int caret) {
    QLineEdit::setText(displayText());
    setCursorPosition(qBound(0, caret, positionCount()));
}

void MaskedEdit::typeText(const QString& typed) {
    int caret = cursorPosition();
    if (hasSelectedText()) {
        caret = selectionStart();
        clearRange(caret, caret + selectedText().size());
    }
    bool changed = false;
    for (const QChar c : typed) {
        const int at = nextEditable(caret);
        if (at >= 0 && accepts(at, c)) {
            values_[at] = cased(at, c);
            changed = true;
            caret = at + 1;
        } else if (at >= 0 && c == QLatin1Char(' ') && !positions_.at(at).required) {
            values_[at] = QChar();
            changed = true;
            caret = at + 1;
        } else {
            // Typing a literal moves past it, leaving the positions before it unfilled.
            int literal = -1;
            for (int i = caret; i < positionCount(); ++i) {
                if (positions_.at(i).kind == Kind::Literal) {
                    if (positions_.at(i).literal == c) {
                        literal = i;
                    }
                    break;
                }
            }
            if (literal < 0) {
                QApplication::beep();
                continue;
            }
            caret = literal + 1;
        }
        // The caret rests before the next editable position.
        const int next = nextEditable(caret);
        caret = next >= 0 ? next : positionCount();
    }
    if (changed) {
        edited_ = true;
    }
    refresh(caret);
}

void MaskedEdit::clearRange(int from, int to) {
    for (int i = qMax(0, from); i < qMin(to, positionCount()); ++i) {
        if (positions_.at(i).kind != Kind::Literal && !values_.at(i).isNull()) {
            values_[i] = QChar();
            edited_ = true;
        }
    }
}

void MaskedEdit::copySelection() const {
    if (!hasSelectedText()) {
        return;
    }
    QString selected = selectedText();
    selected.replace(blank_, QLatin1Char(' '));
    QApplication::clipboard()->setText(selected);
}

void MaskedEdit::cutSelection() {
    if (!hasSelectedText()) {
        return;
    }
    copySelection();
    const int from = selectionStart();
    clearRange(from, from + selectedText().size());
    refresh(from);
}

void MaskedEdit::pasteFiltered() {
    const QString pasted = QApplication::clipboard()->text();
    QString kept;
    for (const QChar c : pasted) {
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r') && c != QLatin1Char('\t')) {
            kept.append(c);
        }
    }
    int caret = cursorPosition();
    if (hasSelectedText()) {
        caret = selectionStart();
        clearRange(caret, caret + selectedText().size());
        edited_ = true;
    }
    // Characters the mask refuses are dropped; literals in the text are passed over.
    for (const QChar c : kept) {
        const int at = nextEditable(caret);
        if (caret < positionCount() && positions_.at(caret).kind == Kind::Literal &&
            positions_.at(caret).literal == c) {
            ++caret;
            continue;
        }
        if (at < 0) {
            break;
        }
        if (accepts(at, c)) {
            values_[at] = cased(at, c);
            edited_ = true;
            caret = at + 1;
        } else if (c == QLatin1Char(' ') && !positions_.at(at).required) {
            values_[at] = QChar();
            edited_ = true;
            caret = at + 1;
        }
    }
    const int next = nextEditable(caret);
    refresh(next >= 0 ? next : positionCount());
}

void MaskedEdit::keyPressEvent(QKeyEvent* event) {
    Guarded([&] {
        if (event->key() == Qt::Key_Escape) {
            values_ = entryValues_;
            edited_ = entryEdited_;
            refresh(0);
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
            event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
            event->ignore();
            return;
        }
        if (IsNavigation(event)) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        if (event->matches(QKeySequence::Copy)) {
            copySelection();
            return;
        }
        if (event->matches(QKeySequence::Cut)) {
            cutSelection();
            return;
        }
        if (event->matches(QKeySequence::Paste)) {
            pasteFiltered();
            return;
        }
        if (event->key() == Qt::Key_Backspace) {
            if (hasSelectedText()) {
                const int from = selectionStart();
                clearRange(from, from + selectedText().size());
                refresh(from);
            } else {
                const int at = previousEditable(cursorPosition());
                if (at >= 0) {
                    clearRange(at, at + 1);
                    refresh(at);
                }
            }
            return;
        }
        if (event->key() == Qt::Key_Delete) {
            if (hasSelectedText()) {
                const int from = selectionStart();
                clearRange(from, from + selectedText().size());
                refresh(from);
            } else {
                const int caret = cursorPosition();
                clearRange(caret, caret + 1);
                refresh(caret);
            }
            return;
        }
        const Qt::KeyboardModifiers commands =
            event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
        const QString typed = event->text();
        if (commands == Qt::NoModifier && !typed.isEmpty() && typed.at(0).isPrint()) {
            typeText(typed);
            return;
        }
        event->ignore();
    });
}

void MaskedEdit::keyReleaseEvent(QKeyEvent* event) {
    Guarded([&] {
        QLineEdit::keyReleaseEvent(event);
        emit keyUp(event);
    });
}

void MaskedEdit::inputMethodEvent(QInputMethodEvent* event) {
    Guarded([&] {
        if (!event->commitString().isEmpty()) {
            typeText(event->commitString());
        }
        event->accept();
    });
}

void MaskedEdit::contextMenuEvent(QContextMenuEvent* event) {
    Guarded([&] {
        // The edit menu of a line edit, with Qt's own (translated) texts, acting
        // through the mask: Qt's actions would edit the shown text behind its back.
        const auto text = [](const char* source, QKeySequence::StandardKey key) {
            QString shown = QCoreApplication::translate("QLineEdit", source);
            const QString keys = QKeySequence(key).toString(QKeySequence::NativeText);
            return keys.isEmpty() ? shown : shown + QLatin1Char('\t') + keys;
        };
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(text("&Undo", QKeySequence::Undo))->setEnabled(false);
        menu->addAction(text("&Redo", QKeySequence::Redo))->setEnabled(false);
        menu->addSeparator();
        const bool selected = hasSelectedText();
        QAction* cut = menu->addAction(text("Cu&t", QKeySequence::Cut));
        cut->setEnabled(selected && !isReadOnly());
        connect(cut, &QAction::triggered, this, [this] { Guarded([this] { cutSelection(); }); });
        QAction* copy = menu->addAction(text("&Copy", QKeySequence::Copy));
        copy->setEnabled(selected);
        connect(copy, &QAction::triggered, this, [this] { Guarded([this] { copySelection(); }); });
        QAction* paste = menu->addAction(text("&Paste", QKeySequence::Paste));
        paste->setEnabled(!isReadOnly() && !QApplication::clipboard()->text().isEmpty());
        connect(paste, &QAction::triggered, this, [this] { Guarded([this] { pasteFiltered(); }); });
        QAction* erase = menu->addAction(QCoreApplication::translate("QLineEdit", "Delete"));
        erase->setEnabled(selected && !isReadOnly());
        connect(erase, &QAction::triggered, this, [this] {
            Guarded([this] {
                if (hasSelectedText()) {
                    const int from = selectionStart();
                    clearRange(from, from + selectedText().size());
                    refresh(from);
                }
            });
        });
        menu->addSeparator();
        QAction* all = menu->addAction(text("Select All", QKeySequence::SelectAll));
        connect(all, &QAction::triggered, this, [this] { Guarded([this] { selectAll(); }); });
        menu->popup(event->globalPos());
    });
}

void MaskedEdit::focusInEvent(QFocusEvent* event) {
    Guarded([&] {
        QLineEdit::focusInEvent(event);
        if (IsFocusMoveInWindow(event->reason())) {
            entryValues_ = values_;
            entryEdited_ = edited_;
            emit focusEntered();
        }
    });
}

void MaskedEdit::focusOutEvent(QFocusEvent* event) {
    Guarded([&] {
        QLineEdit::focusOutEvent(event);
        if (IsFocusMoveInWindow(event->reason())) {
            emit focusLeft();
        }
    });
}

bool MaskedEdit::focusNextPrevChild(bool next) {
    bool moved = true;
    Guarded([&] {
        if (acceptLeave()) {
            moved = QLineEdit::focusNextPrevChild(next);
        }
    });
    return moved;
}

}  // namespace velmoro::ui
