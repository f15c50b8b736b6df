// The edit menu of the text fields.
#include "ui/controls/edit_menu.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>

#include "ui/controls/failure.h"

namespace velmoro::ui {
namespace {

QString EntryText(const char* source, const QKeySequence& key) {
    QString shown = QCoreApplication::translate("QLineEdit", source);
    const QString keys = key.toString(QKeySequence::NativeText);
    return keys.isEmpty() ? shown : shown + QLatin1Char('\t') + keys;
}

void AddEntry(QMenu* menu, const QString& text, bool enabled, const std::function<void()>& run) {
    QAction* action = menu->addAction(text);
    action->setEnabled(enabled && static_cast<bool>(run));
    ConnectGuarded(action, &QAction::triggered, menu, [run](bool) { run(); });
}

}  // namespace

bool IsRedoKey(const QKeyEvent& key) {
    if (key.matches(QKeySequence::Redo)) {
        return true;
    }
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Y && modifiers == Qt::ControlModifier) ||
           (key.key() == Qt::Key_Z && modifiers == (Qt::ControlModifier | Qt::ShiftModifier));
}

QKeySequence RedoKeysShown() {
    return QKeySequence(Qt::CTRL | Qt::Key_Y);
}

QMenu* NewEditMenu(QWidget* field, const EditMenuEntries& entries) {
    auto* menu = new QMenu(field);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool editable = !entries.readOnly;
    AddEntry(menu, EntryText("&Undo", QKeySequence::Undo), editable && entries.canUndo,
             entries.undo);
    AddEntry(menu, EntryText("&Redo", RedoKeysShown()), editable && entries.canRedo, entries.redo);
    menu->addSeparator();
    AddEntry(menu, EntryText("Cu&t", QKeySequence::Cut), editable && entries.hasSelection,
             entries.cut);
    AddEntry(menu, EntryText("&Copy", QKeySequence::Copy), entries.hasSelection, entries.copy);
    AddEntry(menu, EntryText("&Paste", QKeySequence::Paste), editable && entries.canPaste,
             entries.paste);
    AddEntry(menu, QCoreApplication::translate("QLineEdit", "Delete"),
             editable && entries.hasSelection, entries.erase);
    menu->addSeparator();
    AddEntry(menu, EntryText("Select All", QKeySequence::SelectAll), true, entries.selectAll);
    return menu;
}

}  // namespace velmoro::ui
