// Accessible interfaces of the static texts, notices and windows; announcements.
#include "ui/controls/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>

#include "ui/controls/edits.h"
#include "ui/controls/form_window.h"
#include "ui/controls/labels.h"

namespace velmoro::ui {
namespace {

// A read-only text as assistive technology reads it: its name, its text as the
// value, and the text interface over the same text.
class AccessibleText : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit AccessibleText(QWidget* widget) : QAccessibleWidget(widget, QAccessible::StaticText) {}

    QAccessible::Role role() const override {
        const auto* notice = qobject_cast<const Notice*>(widget());
        return notice != nullptr && notice->isAlert() ? QAccessible::AlertMessage
                                                      : QAccessible::StaticText;
    }

    QString text(QAccessible::Text t) const override {
        switch (t) {
            case QAccessible::Name: {
                const QString name = widget()->accessibleName();
                return name.isEmpty() ? shownText() : name;
            }
            case QAccessible::Value:
                return shownText();
            case QAccessible::Description:
                return widget()->accessibleDescription();
            default:
                return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // A notice is greyed to show it cannot be edited, not to hide it from readers.
        state.disabled = false;
        state.readOnly = true;
        state.focusable = false;
        return state;
    }

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(t);
    }

    // The text interface of a text nobody can select or edit.
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override {
        const QString all = shownText();
        startOffset = qBound(0, startOffset, int(all.size()));
        endOffset = qBound(startOffset, endOffset, int(all.size()));
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(shownText().size()); }
    QRect characterRect(int offset) const override {
        const QString all = shownText();
        if (offset < 0 || offset >= all.size()) {
            return {};
        }
        const QFontMetrics metrics(widget()->font());
        const int left = metrics.horizontalAdvance(all.left(offset));
        const QRect local(left, 0, metrics.horizontalAdvance(all.at(offset)), metrics.height());
        return QRect(widget()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

  private:
    QString shownText() const {
        if (const auto* label = qobject_cast<const StaticText*>(widget())) {
            return label->text();
        }
        if (const auto* notice = qobject_cast<const Notice*>(widget())) {
            return notice->toPlainText();
        }
        return {};
    }
};

// A drop-down list named by its caption, with the chosen item as its value
// (Qt's own gives a list its item as its name on Linux, where a caption
// control would name it; the card has none). Its action opens the list.
class AccessibleDropDown : public QAccessibleWidget {
  public:
    explicit AccessibleDropDown(DropDownList* list)
        : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        switch (t) {
            case QAccessible::Name:
                return widget()->accessibleName();
            case QAccessible::Value:
                return list()->currentText();
            default:
                return QAccessibleWidget::text(t);
        }
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QStringList actionNames() const override {
        return {QAccessibleActionInterface::showMenuAction()};
    }
    void doAction(const QString& actionName) override {
        if (actionName == QAccessibleActionInterface::showMenuAction()) {
            list()->showPopup();
        }
    }

  private:
    DropDownList* list() const { return static_cast<DropDownList*>(widget()); }
};

// A window: the main one a frame, the others dialogs; the name is the title.
class AccessibleWindow : public QAccessibleWidget {
  public:
    explicit AccessibleWindow(FormWindow* window)
        : QAccessibleWidget(window,
                            window->isDialog() ? QAccessible::Dialog : QAccessible::Window) {}
};

QAccessibleInterface* InterfaceFor(const QString&, QObject* object) {
    if (qobject_cast<StaticText*>(object) != nullptr || qobject_cast<Notice*>(object) != nullptr) {
        return new AccessibleText(static_cast<QWidget*>(object));
    }
    if (auto* list = qobject_cast<DropDownList*>(object)) {
        return new AccessibleDropDown(list);
    }
    if (auto* window = qobject_cast<FormWindow*>(object); window != nullptr && window->isWindow()) {
        return new AccessibleWindow(window);
    }
    return nullptr;
}

}  // namespace

void InstallAccessibleInterfaces() {
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(InterfaceFor);
        installed = true;
    }
}

void Announce(QWidget* control) {
    // Where the platform bridge reads alerts, the screen reader speaks the
    // control; elsewhere the changed name and value bring it up.
    QAccessibleEvent alert(control, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    QAccessibleEvent name(control, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name);
    if (QAccessibleInterface* read = QAccessible::queryAccessibleInterface(control)) {
        QAccessibleValueChangeEvent value(control, read->text(QAccessible::Value));
        QAccessible::updateAccessibility(&value);
    }
}

}  // namespace velmoro::ui
