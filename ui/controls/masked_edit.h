// An edit field with an edit mask in the notation ">LLLLLLccLccLcccL;1;_".
#pragma once

#include <QLineEdit>
#include <QList>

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
// the text it had when the user entered it.
class MaskedEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit MaskedEdit(const QString& editMask, QWidget* parent = nullptr);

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

    void setColor(const QColor& color);
    QColor color() const;

    void setVisible(bool visible) override;

  signals:
    void focusEntered();
    void focusLeft();
    void keyUp(QKeyEvent* event);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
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

    void parseMask(const QString& editMask);
    bool accepts(int index, QChar c) const;
    QChar cased(int index, QChar c) const;
    int nextEditable(int from) const;
    int previousEditable(int before) const;
    void typeText(const QString& typed);
    void clearRange(int from, int to);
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
};

}  // namespace velmoro::ui
