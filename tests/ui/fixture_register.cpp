// Window tests over a small municipality register, with a user's clicks and keys.
#include "fixture_register.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTest>

namespace velmoro::ui::testing {

const std::vector<velmoro::testing::StoredRow>& StandardRows() {
    static const std::vector<velmoro::testing::StoredRow> rows = {
        {"ROMA", "RM", "H501"},
        {"ROMAGNANO SESIA", "NO", "H498"},
        {"ROMANO D'EZZELINO", "VI", "H512"},
        {"RONCO SCRIVIA", "GE", "H536"},
        {"ROVIGO", "RO", "H620"},
        {"RUFINA", "FI", "H635"},
        {"CANTU'", "CO", "B639"},
        {"CASTRO", "BG", "C337"},
        {"CASTRO", "LE", "M261"},
        {"FORLI'", "FC", "D704"},
    };
    return rows;
}

RegisterWindows::RegisterWindows() {
    velmoro::testing::WriteDataFile(municipalityRegister->DataFile(), StandardRows());
}

void RegisterWindows::removeDataFile() {
    QFile::remove(QString::fromStdString(municipalityRegister->DataFile().string()));
}

void Click(QWidget* control, QPoint at) {
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier,
                      at == QPoint(-1, -1) ? control->rect().center() : at);
}

QStringList RedInputs(const TForm1& form) {
    const QColor red(255, 0, 0);
    QStringList names;
    const auto add = [&](const QWidget* control, const QColor& color) {
        if (color == red) {
            names.append(control->objectName());
        }
    };
    add(form.Cognome, form.Cognome->color());
    add(form.Nome, form.Nome->color());
    add(form.datanasc, form.datanasc->color());
    add(form.sesso, form.sesso->color());
    add(form.comune, form.comune->color());
    return names;
}

void SendNativeKey(QWidget* control, QEvent::Type type, quint32 scanCode, const QString& typed,
                   bool shift, bool autoRepeat) {
    // Qt's key of a Latin-1 letter is its capital's code point.
    const int key = typed.isEmpty() ? int(Qt::Key_unknown) : int(typed.front().toUpper().unicode());
    QKeyEvent event(type, key, shift ? Qt::ShiftModifier : Qt::NoModifier, scanCode, 0,
                    shift ? 1 : 0, typed, autoRepeat);
    QApplication::sendEvent(control, &event);
}

void StrikeNativeKey(QWidget* control, quint32 scanCode, const QString& typed, bool shift) {
    SendNativeKey(control, QEvent::KeyPress, scanCode, typed, shift);
    SendNativeKey(control, QEvent::KeyRelease, scanCode, typed, shift);
}

void PressAndRelease(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* window = control->window();
    QTest::keyPress(control, key, modifiers);
    QWidget* focused = QApplication::focusWidget();
    QTest::keyRelease(focused != nullptr ? focused : window, key, modifiers);
}

}  // namespace velmoro::ui::testing
