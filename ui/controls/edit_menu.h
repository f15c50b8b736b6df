// The edit menu of the text fields, and the undo history behind it.
#pragma once

#include <QList>
#include <QString>
#include <functional>

class QKeyEvent;
class QKeySequence;
class QMenu;
class QWidget;

namespace velmoro::ui {

// What the menu's entries do and whether each can be chosen now.
struct EditMenuEntries {
    std::function<void()> undo;
    std::function<void()> redo;
    std::function<void()> cut;
    std::function<void()> copy;
    std::function<void()> paste;
    std::function<void()> erase;
    std::function<void()> selectAll;
    bool canUndo = false;
    bool canRedo = false;
    bool hasSelection = false;
    bool readOnly = false;
    bool canPaste = false;
};

// Redo is Ctrl+Y and Ctrl+Shift+Z on every platform: Qt's own sequence for
// the platform holds only one of them on some (X11 has no Ctrl+Y).
bool IsRedoKey(const QKeyEvent& key);
// The keys a menu shows beside its redo entry.
QKeySequence RedoKeysShown();

// A line edit's menu with Qt's own (translated) texts, acting through the
// field's own routines; each runs in the failure guard. It deletes itself
// when closed.
QMenu* NewEditMenu(QWidget* field, const EditMenuEntries& entries);

// How an edit joins the ones before it in the undo history: a run of typing,
// or of erasing, that goes on where the last one stopped is one step.
enum class EditKind { Typing, Erasing, Other };

// Undo and redo over snapshots of a field's state, taken before each step.
template <class State>
class EditHistory {
  public:
    // Called before an edit changes the field from `before`; `caret` is
    // where the edit starts.
    void beforeEdit(const State& before, EditKind kind, int caret) {
        const bool continues =
            kind != EditKind::Other && kind == lastKind_ && caret == lastCaret_ && !undo_.isEmpty();
        if (!continues) {
            undo_.append(before);
        }
        redo_.clear();
        lastKind_ = kind;
    }
    // Where the last edit left the caret, for the next one to continue it.
    void afterEdit(int caret) { lastCaret_ = caret; }
    // The next edit starts a step of its own.
    void breakRun() { lastKind_ = EditKind::Other; }

    bool canUndo() const { return !undo_.isEmpty(); }
    bool canRedo() const { return !redo_.isEmpty(); }

    // The state to go back to, given the field's state now; the caller checks canUndo.
    State undo(const State& now) {
        redo_.append(now);
        breakRun();
        return undo_.takeLast();
    }
    State redo(const State& now) {
        undo_.append(now);
        breakRun();
        return redo_.takeLast();
    }
    void clear() {
        undo_.clear();
        redo_.clear();
        breakRun();
    }

  private:
    QList<State> undo_;
    QList<State> redo_;
    EditKind lastKind_ = EditKind::Other;
    int lastCaret_ = -1;
};

}  // namespace velmoro::ui
