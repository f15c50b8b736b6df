// Window tests over a small municipality register, with a user's clicks and keys.
#include "fixture_register.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTest>

#include "ui/accent_key_code.h"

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

const std::vector<velmoro::testing::StoredRow>& DatedRows() {
    static const std::vector<velmoro::testing::StoredRow> rows = {
        {"FORLI'", "FO", "D704", "1861-03-17", "1992-04-15"},
        {"FORLI'", "FC", "D704", "1992-04-16", ""},
        {"PORRETTA TERME", "BO", "A558", "1931-09-27", "2015-12-31"},
        {"ALTO RENO TERME", "BO", "M369", "2016-01-01", ""},
        {"BELLIZZI", "AV", "A753", "1861-03-17", "1934-06-12"},
        {"BELLIZZI", "SA", "M294", "1990-01-30", ""},
        {"ROMA", "RM", "H501", "1884-09-11", "1902-03-09"},
        {"ROMA", "RM", "H501", "1902-03-10", "1990-03-24"},
        {"ROMA", "RM", "H501", "1990-03-25", ""},
        {"NEGRAR", "VR", "F861", "1866-11-19", "2019-02-22"},
        {"NEGRAR DI VALPOLICELLA", "VR", "F861", "2019-02-23", ""},
        {"PALAU", "SS", "G258", "1959-04-08", ""},
        {"PALAU (SS)", "SS", "G258", "1959-04-08", ""},
        {"PALAU", "EE", "Z734", "1994-10-01", ""},
        {"PALAU (EE)", "EE", "Z734", "1994-10-01", ""},
    };
    return rows;
}

DatedRegisterWindows::DatedRegisterWindows() {
    velmoro::testing::WriteDatedDataFile(municipalityRegister->DataFile(), DatedRows());
}

void RegisterWindows::removeDataFile() {
    QFile::remove(QString::fromStdString(municipalityRegister->DataFile().string()));
}

void Click(QWidget* control, QPoint at) {
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier,
                      at == QPoint(-1, -1) ? control->rect().center() : at);
}

QPoint CellCentre(const DataGrid& grid, int row) {
    return grid.visualRect(grid.model()->index(row, 0)).center();
}

void TabIntoBirthplace(TForm1& form) {
    form.Nome->setFocus();
    PressAndRelease(form.Nome, Qt::Key_Tab);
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

namespace {

// On Windows a key's place is told by its virtual key: those of the Italian layout's
// accent keys, named here by their XKB key codes as the tests name them.
quint32 WindowsVirtualKeyAt(quint32 xkbKeyCode) {
    switch (xkbKeyCode) {
        case 34:
            return 186;  // è
        case 51:
            return 191;  // ù
        case 47:
            return 192;  // ò
        case 21:
            return 221;  // ì
        case 48:
            return 222;  // à
        default:
            return 0;
    }
}

}  // namespace

void SendNativeKey(QWidget* control, QEvent::Type type, quint32 scanCode, const QString& typed,
                   bool shift, bool autoRepeat) {
    // Qt's key of a Latin-1 letter is its capital's code point.
    const int key = typed.isEmpty() ? int(Qt::Key_unknown) : int(typed.front().toUpper().unicode());
    const quint32 virtualKey =
        platformKeyCodes() == NativeKeyCodes::WindowsVirtualKey ? WindowsVirtualKeyAt(scanCode) : 0;
    QKeyEvent event(type, key, shift ? Qt::ShiftModifier : Qt::NoModifier, scanCode, virtualKey,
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
