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
#include <QToolTip>

#include "ui/controls/failure.h"
#include "ui/controls/focus.h"
#include "ui/controls/text1252.h"

namespace velmoro::ui {
namespace {

const QString FullFieldHint = QStringLiteral(
    "Il campo è completo: selezionatene il testo (Maiuscolo+Home) o "
    "cancellatelo per scriverne un altro.");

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

MaskedEdit::MaskedEdit(const QString& editMask, QWidget* parent) : InputControl<QLineEdit>(parent) {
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

QList<QChar> MaskedEdit::valuesOf(const QString& text) const {
    QList<QChar> values(positions_.size(), QChar());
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
            values[i] = cased(i, c);
        }
    }
    return values;
}

void MaskedEdit::setText(const QString& text) {
    values_ = valuesOf(text);
    edited_ = false;
    history_.clear();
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
    bool noRoom = false;
    for (const QChar c : typed) {
        const int at = nextEditable(caret);
        noRoom = noRoom || at < 0;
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
    // A key typed past the last position is not lost without a word: the beep
    // may not be heard.
    if (noRoom) {
        QToolTip::showText(mapToGlobal(cursorRect().bottomLeft()), FullFieldHint, this);
    }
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
    if (pasteRule_) {
        if (const std::optional<QString> whole = pasteRule_(pasted)) {
            values_ = valuesOf(*whole);
            edited_ = true;
            refresh(positionCount());
            return;
        }
    }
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
            userEdit(EditKind::Other, [this] {
                values_ = entryValues_;
                edited_ = entryEdited_;
                refresh(0);
            });
            event->accept();
            return;
        }
        if (event->matches(QKeySequence::Undo)) {
            undo();
            return;
        }
        if (IsRedoKey(*event)) {
            redo();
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
            userEdit(EditKind::Other, [this] { cutSelection(); });
            return;
        }
        if (event->matches(QKeySequence::Paste)) {
            userEdit(EditKind::Other, [this] { pasteFiltered(); });
            return;
        }
        if (event->key() == Qt::Key_Backspace) {
            userEdit(EditKind::Erasing, [this] { erase(false); });
            return;
        }
        if (event->key() == Qt::Key_Delete) {
            userEdit(EditKind::Erasing, [this] { erase(true); });
            return;
        }
        const Qt::KeyboardModifiers commands =
            event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
        const QString typed = event->text();
        if (commands == Qt::NoModifier && !typed.isEmpty() && typed.at(0).isPrint()) {
            userEdit(EditKind::Typing, [&] { typeText(typed); });
            return;
        }
        event->ignore();
    });
}

// Backspace clears the position before the caret, Delete the one after it; either
// clears the selection when there is one.
void MaskedEdit::erase(bool forward) {
    if (hasSelectedText()) {
        const int from = selectionStart();
        clearRange(from, from + selectedText().size());
        refresh(from);
    } else if (forward) {
        const int caret = cursorPosition();
        clearRange(caret, caret + 1);
        refresh(caret);
    } else {
        const int at = previousEditable(cursorPosition());
        if (at >= 0) {
            clearRange(at, at + 1);
            refresh(at);
        }
    }
}

void MaskedEdit::keyReleased(QKeyEvent* event) {
    emit keyUp(event);
}

void MaskedEdit::userEdit(EditKind kind, const std::function<void()>& change) {
    const State before{values_, edited_, cursorPosition()};
    change();
    if (values_ != before.values) {
        history_.beforeEdit(before, kind, before.caret);
        history_.afterEdit(cursorPosition());
    }
}

void MaskedEdit::restore(const State& state) {
    values_ = state.values;
    edited_ = state.edited;
    refresh(state.caret);
}

void MaskedEdit::undo() {
    if (history_.canUndo()) {
        restore(history_.undo({values_, edited_, cursorPosition()}));
    }
}

void MaskedEdit::redo() {
    if (history_.canRedo()) {
        restore(history_.redo({values_, edited_, cursorPosition()}));
    }
}

void MaskedEdit::inputMethodEvent(QInputMethodEvent* event) {
    Guarded([&] {
        if (!event->commitString().isEmpty()) {
            userEdit(EditKind::Typing, [&] { typeText(event->commitString()); });
        }
        event->accept();
    });
}

// The edit menu acts through the mask: Qt's own actions would edit the shown
// text behind its back.
void MaskedEdit::contextMenuEvent(QContextMenuEvent* event) {
    Guarded([&] {
        EditMenuEntries entries;
        entries.undo = [this] { undo(); };
        entries.redo = [this] { redo(); };
        entries.cut = [this] { userEdit(EditKind::Other, [this] { cutSelection(); }); };
        entries.copy = [this] { copySelection(); };
        entries.paste = [this] { userEdit(EditKind::Other, [this] { pasteFiltered(); }); };
        entries.erase = [this] { userEdit(EditKind::Other, [this] { erase(false); }); };
        entries.selectAll = [this] { selectAll(); };
        entries.canUndo = canUndo();
        entries.canRedo = canRedo();
        entries.hasSelection = hasSelectedText();
        entries.readOnly = isReadOnly();
        entries.canPaste = !QApplication::clipboard()->text().isEmpty();
        NewEditMenu(this, entries)->popup(event->globalPos());
    });
}

void MaskedEdit::focusMoved(bool entered) {
    if (entered) {
        entryValues_ = values_;
        entryEdited_ = edited_;
        emit focusEntered();
    } else {
        emit focusLeft();
    }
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
