// An edit field with an edit mask in the notation ">LLLLLLccLccLcccL;1;_".
#pragma once

#include <QLineEdit>
#include <QList>
#include <functional>
#include <optional>

#include "ui/controls/edit_menu.h"
#include "ui/controls/input_control.h"

class QKeyEvent;

namespace velmoro::ui {

// The mask: "L" a required letter, "l" an optional one; "A"/"a" a letter or digit;
// "C"/"c" any character; "0" a required digit, "9" an optional one; "#" an
// optional digit or sign; ">" upper-cases and "<" lower-cases what follows, "<>"
// neither; "\" makes the next character a literal; "!" gives unfilled optional
// positions as leading blanks. After the first ";", "0" leaves the literals out
// of the text; after the second, the character shown in unfilled positions.
//
// text() has one blank per unfilled position. A field the user edited cannot be
// left while a required position is unfilled (see acceptLeave); Escape gives back
// the text it had when the user entered it. Undo and redo step back through the
// user's edits, a run of typing or erasing counting as one step.
class MaskedEdit : public InputControl<QLineEdit> {
    Q_OBJECT
  public:
    // Gives the field's whole text for a pasted text it knows, or nothing.
    using PasteRule = std::function<std::optional<QString>(const QString& pasted)>;

    explicit MaskedEdit(const QString& editMask, QWidget* parent = nullptr);

    // A pasted text that the rule knows replaces the field's text; any other
    // goes into the positions from the caret on, as the mask takes it.
    void setPasteRule(PasteRule rule) { pasteRule_ = std::move(rule); }

    // Hide QLineEdit's own: the field's text and the program setting it.
    QString text() const;
    void setText(const QString& text);
    void clear();

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // True when the user has changed the text since the program last set it.
    bool isEditedByUser() const { return edited_; }
    // Index of the first required position left unfilled, -1 when none.
    int firstUnfilledRequired() const;

    // The exit check: true when the focus may leave. Otherwise the field beeps,
    // keeps the focus, puts the caret on the first failing position and reports
    // the failure.
    bool acceptLeave();

    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    // Hide QLineEdit's own, which knows nothing of the positions.
    void undo();
    void redo();

  signals:
    void focusEntered();
    void focusLeft();
    void keyUp(QKeyEvent* event);

  protected:
    void focusMoved(bool entered) override;
    void keyReleased(QKeyEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool focusNextPrevChild(bool next) override;

  private:
    enum class Kind { Literal, Letter, LetterOrDigit, AnyChar, Digit, DigitOrSign };
    enum class Case { Keep, Upper, Lower };
    struct Position {
        Kind kind = Kind::Literal;
        bool required = false;
        QChar literal;
        Case letterCase = Case::Keep;
    };

    struct State {
        QList<QChar> values;
        bool edited = false;
        int caret = 0;
    };

    void parseMask(const QString& editMask);
    QList<QChar> valuesOf(const QString& text) const;
    // Runs an edit of the user's and records it in the undo history.
    void userEdit(EditKind kind, const std::function<void()>& change);
    void restore(const State& state);
    bool accepts(int index, QChar c) const;
    QChar cased(int index, QChar c) const;
    int nextEditable(int from) const;
    int previousEditable(int before) const;
    void typeText(const QString& typed);
    void clearRange(int from, int to);
    void erase(bool forward);
    void pasteFiltered();
    void cutSelection();
    void copySelection() const;
    void refresh(int caret);
    QString displayText() const;

    QList<Position> positions_;
    QList<QChar> values_;  // a null character for an unfilled position
    bool keepLiterals_ = true;
    bool leadingBlanks_ = false;
    QChar blank_ = QLatin1Char('_');
    bool edited_ = false;
    QList<QChar> entryValues_;
    bool entryEdited_ = false;
    PasteRule pasteRule_;
    EditHistory<State> history_;
};

}  // namespace velmoro::ui
