// The windows of the program, made for one test, with the boxes they show captured.
#pragma once

#include <QMessageBox>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>

#include "register/municipality_register.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"

namespace velmoro::ui::testing {

// The application's name, font and translations, set once for all tests.
void PrepareOnce();

// Failure and message boxes are recorded instead of shown while it lives.
class CapturedBoxes {
  public:
    CapturedBoxes();
    ~CapturedBoxes();
    QStringList failures;
    QStringList messages;
};

// What a real box showed, read and closed as soon as it came up.
struct ShownBox {
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons standardButtons;
    int buttons = 0;
    QRect frame;
};

// Runs the action with the real failure and message boxes, not captured ones,
// and reads the first box it shows.
ShownBox RealBoxShownBy(const std::function<void()>& action);

// Form1, Form2 and Form3 over a register whose data file does not exist; the
// main window shown and active, as at start-up.
class Windows {
  public:
    Windows();
    ~Windows();

    CapturedBoxes boxes;
    QTemporaryDir folder;
    std::unique_ptr<registry::MunicipalityRegister> municipalityRegister;
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;
    std::unique_ptr<TForm3> form3;

    // Whether the main window came up active.
    bool started = false;
};

// A person's data set in the main window's inputs, each field at once; the
// sex and the birthplace stay as they are when absent. A sex the list does not
// hold is added to it, so that invalid ones can be tried.
struct PersonInputs {
    QString cognome;
    QString nome;
    QString datanasc;
    std::optional<QString> sesso = std::nullopt;
    std::optional<QString> comune = std::nullopt;
};
void FillInputs(TForm1& form, const PersonInputs& person);

// The names in order, to compare lists whose order does not matter.
QStringList Sorted(QStringList names);

// The object names of a window's controls that are set to show.
QStringList ShownControls(const QWidget& window);

// Runs the body once the nested loop of a window shown modally is running; the
// body closes the window, or the test fails.
void WhenModal(const QWidget& window, std::function<void()> body);

// Types a text key by key into the widget, letters beyond ASCII included.
void TypeText(QWidget* widget, const QString& text);

// The focused control's name, or an empty text when no control has the focus.
QString FocusedName();

}  // namespace velmoro::ui::testing
