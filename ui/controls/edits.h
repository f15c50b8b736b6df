// Plain input controls: the upper-casing edit and the drop-down list.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>

#include "ui/controls/edit_menu.h"
#include "ui/controls/input_control.h"

class QKeyEvent;

namespace velmoro::ui {

// An edit that shows and keeps its letters in upper case, character by
// character within Windows-1252. A typing rule, applied to the whole text
// after every change, can say more of what typed text becomes; a pasting rule
// says what a pasted text becomes (by default the typing rule's result).
// Pasting goes through the rule however it is done: the keys, the menu, the
// middle button or a drop. Undo and redo step back through the user's edits,
// a run of typing or erasing counting as one step; the program setting the
// text starts the history anew.
class UpperCaseEdit : public InputControl<QLineEdit> {
    Q_OBJECT
  public:
    using TextRule = std::function<QString(const QString&)>;

    explicit UpperCaseEdit(QWidget* parent = nullptr);

    void setTypingRule(TextRule rule);
    void setPastingRule(TextRule rule);

    // Hide QLineEdit's own: the program's text starts a new undo history.
    void setText(const QString& text);
    void clear();

    // The text as the key just released makes it (and the caret after it): one
    // step of the history with what the key's press typed, undone together.
    void replaceForKey(const QString& text, int caret);
    // Inserts a text through the pasting rule in place of the selection, as one
    // step; the caret ends after it.
    void pasteText(const QString& text);

    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    // Hide QLineEdit's own, whose history the upper-casing would empty.
    void undo();
    void redo();

  signals:
    void focusEntered();
    void focusLeft();
    void keyUp(QKeyEvent* event);
    // A key pressed in the field, before the field acts on it; a receiver that
    // takes the key accepts the event, and the field then leaves it alone.
    void keyDown(QKeyEvent* event);
    // The user changed the text with the menu, the middle button or a drop.
    void changedWithoutKey();

  protected:
    void focusMoved(bool entered) override;
    void keyReleased(QKeyEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    struct State {
        QString text;
        int caret = 0;
    };
    friend class UpperCaseValidator;

    QString typed(const QString& text) const;
    // Runs an edit of the menu or the mouse, and reports it when it changed the text.
    void editWithoutKey(const std::function<void()>& edit);
    void textChangedByQt(const QString& text);
    void setTextQuietly(const QString& text, int caret);

    TextRule typingRule_;
    TextRule pastingRule_;
    EditHistory<State> history_;
    State shown_;                             // the text and caret as last seen
    EditKind pendingKind_ = EditKind::Other;  // of the edit under way
    bool quiet_ = false;                      // a change that the history does not record
    bool keyTyped_ = false;                   // the last key press changed the text
};

// A drop-down list without typing.
class DropDownList : public InputControl<QComboBox> {
    Q_OBJECT
  public:
    explicit DropDownList(QWidget* parent = nullptr);

    // Height of the items of the open list, in pixels.
    void setItemHeight(int pixels);

    // The arrow button takes the background colour too.
    void setColor(const QColor& color) override;

  signals:
    void focusEntered();
    void focusLeft();

  protected:
    void focusMoved(bool entered) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    int itemHeight_ = 0;
};

// An editable multi-line text, with redo on both redo keys and the menu showing them.
class TextArea : public QPlainTextEdit {
    Q_OBJECT
  public:
    using QPlainTextEdit::QPlainTextEdit;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};

}  // namespace velmoro::ui
