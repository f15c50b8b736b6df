// Focus given by the program, focus taken by other windows, and the keys that
// redo an edit, as a user meets them on a desktop.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include "fixture_register.h"
#include "ui/controls/failure.h"

using namespace velmoro::ui;
using namespace velmoro::ui::testing;

namespace {

// ROSSI NICOLO', a man born in Rome on 1 January 1980, and the code of another person.
const QString RossiCode = QStringLiteral("RSSNCL80A01H501D");
const QString BianchiCode = QStringLiteral("BNCLGU85M41F205D");

// Types a text where the keyboard's focus is, key by key, as a user does.
void TypeIntoFocus(const QString& text) {
    for (const QChar c : text) {
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused != nullptr);
        TypeText(focused, QString(c));
    }
}

// A key struck where the keyboard's focus is.
void StrikeInFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused != nullptr);
    PressAndRelease(focused, key, modifiers);
}

// The windows over a register that holds two names beginning with CASTRO (L.
class CastroWindows : public Windows {
  public:
    CastroWindows() {
        velmoro::testing::WriteDataFile(municipalityRegister->DataFile(),
                                        {{"CASTRO (BG)", "BG", "C337"},
                                         {"CASTRO (LE)", "LE", "M261"},
                                         {"CASTROLIBERO", "CS", "C108"},
                                         {"CASTRO DEI VOLSCI", "FR", "C338"}});
    }
};

// The menu a right click opens on a control, read and closed as soon as it is up.
QStringList MenuEntries(QWidget* control) {
    // A multi-line text takes the click on its viewport.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) {
        control = area->viewport();
    }
    QStringList entries;
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (const QAction* action : menu->actions()) {
                entries.append(action->text());
            }
            menu->close();
        }
    });
    const QPoint at = control->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, control->mapToGlobal(at));
    QApplication::sendEvent(control, &event);
    QTest::qWait(20);
    return entries;
}

}  // namespace

class FocusAndKeysTest : public QObject {
    Q_OBJECT
  private slots:
    void vatNumberTypedAfterContinuaIsTheOneChecked_data();
    void vatNumberTypedAfterContinuaIsTheOneChecked();
    void codeTypedAfterContinuaIsTheOneVerified();
    void surnameTypedAfterContinuaReplacesTheKeptOne();
    void redFieldFocusedByCalcolaTakesTheTypedText_data();
    void redFieldFocusedByCalcolaTakesTheTypedText();
    void reopenedVatWindowTakesTheTypedNumber();
    void keyTypedPastAFullFieldIsTold_data();
    void keyTypedPastAFullFieldIsTold();

    void anotherWindowLeavesTheOpenListAsItWas_data();
    void anotherWindowLeavesTheOpenListAsItWas();

    void bothRedoKeysRedoInEveryField_data();
    void bothRedoKeysRedoInEveryField();
    void fieldMenusShowCtrlYForRedo_data();
    void fieldMenusShowCtrlYForRedo();

    void speedButtonKeysWorkWhereTheButtonIsOnShow_data();
    void speedButtonKeysWorkWhereTheButtonIsOnShow();
    void listRowIsPickedFromTheKeyboard_data();
    void listRowIsPickedFromTheKeyboard();
    void faceSwitchFromTheListLeavesNoListOpen();
};

void FocusAndKeysTest::vatNumberTypedAfterContinuaIsTheOneChecked_data() {
    QTest::addColumn<bool>("continueByClick");
    QTest::newRow("Continua by Enter") << false;
    QTest::newRow("Continua by a click") << true;
}

void FocusAndKeysTest::vatNumberTypedAfterContinuaIsTheOneChecked() {
    QFETCH(bool, continueByClick);
    Windows windows;
    QVERIFY(windows.started);
    TForm3& vat = *windows.form3;
    QString first;
    QString second;
    QString checked;
    WhenModal(vat, [&] {
        TypeIntoFocus(QStringLiteral("12345678903"));
        StrikeInFocus(Qt::Key_Return);
        first = vat.Label2->text();
        if (continueByClick) {
            Click(vat.BitBtn3);
        } else {
            StrikeInFocus(Qt::Key_Return);
        }
        TypeIntoFocus(QStringLiteral("12345678904"));
        checked = vat.MaskEdit1->text();
        StrikeInFocus(Qt::Key_Return);
        second = vat.Label2->text();
        vat.close();
    });
    Click(windows.form1->partitaiva);
    QCOMPARE(first, QStringLiteral("Corretta!"));
    QCOMPARE(checked, QStringLiteral("12345678904"));
    QCOMPARE(second, QStringLiteral("Errata!"));
    QVERIFY(windows.boxes.failures.isEmpty());
}

void FocusAndKeysTest::codeTypedAfterContinuaIsTheOneVerified() {
    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    Click(form.SpeedButton1);
    TypeIntoFocus(RossiCode);
    StrikeInFocus(Qt::Key_Return);
    QCOMPARE(form.StaticText1->text(), RossiCode);
    // Nothing is focused in the result mode: Enter reaches the window's "Continua".
    PressAndRelease(&form, Qt::Key_Return);
    QVERIFY(form.MaskEdit1->isVisible());
    TypeIntoFocus(BianchiCode);
    StrikeInFocus(Qt::Key_Return);
    QCOMPARE(form.StaticText1->text(), BianchiCode);
    QVERIFY(windows.boxes.failures.isEmpty());
}

void FocusAndKeysTest::surnameTypedAfterContinuaReplacesTheKeptOne() {
    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    FillInputs(form, {"ROSSI", "NICOLO'", "01/01/1980", {}, QStringLiteral("ROMA")});
    Click(form.BitBtn1);
    QVERIFY(form.BitBtn2->isVisible());
    PressAndRelease(&form, Qt::Key_Return);
    QCOMPARE(FocusedName(), QStringLiteral("Cognome"));
    TypeIntoFocus(QStringLiteral("verdi"));
    QCOMPARE(form.Cognome->text(), QStringLiteral("VERDI"));
}

void FocusAndKeysTest::redFieldFocusedByCalcolaTakesTheTypedText_data() {
    QTest::addColumn<QString>("cognome");
    QTest::addColumn<QString>("datanasc");
    QTest::addColumn<bool>("clickedAtTheEnd");  // else gone back to with Shift+Tab
    QTest::addColumn<QString>("red");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::newRow("a future date, gone back to with Shift+Tab")
        << "ROSSI"
        << "01/01/2090" << false << "datanasc"
        << "01011980"
        << "01/01/1980";
    QTest::newRow("a future date, clicked into at its end") << "ROSSI"
                                                            << "01/01/2090" << true << "datanasc"
                                                            << "01011980"
                                                            << "01/01/1980";
    QTest::newRow("an empty surname") << ""
                                      << "01/01/1980" << false << "Cognome"
                                      << "bianchi"
                                      << "BIANCHI";
}

void FocusAndKeysTest::redFieldFocusedByCalcolaTakesTheTypedText() {
    QFETCH(QString, cognome);
    QFETCH(QString, datanasc);
    QFETCH(bool, clickedAtTheEnd);
    QFETCH(QString, red);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    FillInputs(form, {cognome, "NICOLO'", datanasc, {}, QStringLiteral("ROMA")});
    if (clickedAtTheEnd) {
        Click(form.datanasc, QPoint(form.datanasc->width() - 3, form.datanasc->height() / 2));
        QCOMPARE(form.datanasc->cursorPosition(), 10);
    } else {
        form.BitBtn1->setFocus(Qt::TabFocusReason);
        PressAndRelease(form.BitBtn1, Qt::Key_Backtab, Qt::ShiftModifier);
    }
    QCOMPARE(FocusedName(), QStringLiteral("datanasc"));
    StrikeInFocus(Qt::Key_Return);
    QCOMPARE(RedInputs(form), QStringList{red});
    QCOMPARE(FocusedName(), red);
    TypeIntoFocus(typed);
    auto* field = form.findChild<QLineEdit*>(red);
    QVERIFY(field != nullptr);
    QCOMPARE(red == QLatin1String("datanasc") ? form.datanasc->text() : field->text(), text);
    QVERIFY(windows.boxes.failures.isEmpty());
}

void FocusAndKeysTest::reopenedVatWindowTakesTheTypedNumber() {
    Windows windows;
    QVERIFY(windows.started);
    TForm3& vat = *windows.form3;
    WhenModal(vat, [&] {
        TypeIntoFocus(QStringLiteral("12345678903"));
        StrikeInFocus(Qt::Key_Return);
        vat.close();
    });
    Click(windows.form1->partitaiva);
    QString checked;
    QString verdict;
    WhenModal(vat, [&] {
        // The result face again, with an empty field: "Continua", then the new number.
        StrikeInFocus(Qt::Key_Return);
        TypeIntoFocus(QStringLiteral("12345678960"));
        checked = vat.MaskEdit1->text();
        StrikeInFocus(Qt::Key_Return);
        verdict = vat.Label2->text();
        vat.close();
    });
    Click(windows.form1->partitaiva);
    QCOMPARE(checked, QStringLiteral("12345678960"));
    QCOMPARE(verdict, QStringLiteral("Corretta!"));
}

void FocusAndKeysTest::keyTypedPastAFullFieldIsTold_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("told");
    QTest::newRow("eleven digits fill the number") << "12345678903" << false;
    QTest::newRow("a twelfth digit finds no room") << "123456789031" << true;
}

void FocusAndKeysTest::keyTypedPastAFullFieldIsTold() {
    QFETCH(QString, typed);
    QFETCH(bool, told);
    Windows windows;
    QVERIFY(windows.started);
    TForm3& vat = *windows.form3;
    QString text;
    bool tip = false;
    WhenModal(vat, [&] {
        TypeIntoFocus(typed);
        text = vat.MaskEdit1->text();
        tip = QToolTip::isVisible() &&
              QToolTip::text().startsWith(QStringLiteral("Il campo è completo"));
        QToolTip::hideText();
        vat.close();
    });
    Click(windows.form1->partitaiva);
    QCOMPARE(text, QStringLiteral("12345678903"));
    QCOMPARE(tip, told);
}

void FocusAndKeysTest::anotherWindowLeavesTheOpenListAsItWas_data() {
    QTest::addColumn<QString>("other");
    QTest::newRow("the VAT number window, by a click on IVA") << "Form3";
    QTest::newRow("the variants window") << "Form2";
    QTest::newRow("a message box") << "box";
}

void FocusAndKeysTest::anotherWindowLeavesTheOpenListAsItWas() {
    QFETCH(QString, other);
    CastroWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    TabIntoBirthplace(form);
    TypeIntoFocus(QStringLiteral("castro (l"));
    QCOMPARE(form.comune->text(), QStringLiteral("CASTRO (L"));
    QVERIFY(form.DBGrid1->isVisible());
    QCOMPARE(form.DBGrid1->rowCount(), 1);

    QString textMeanwhile;
    bool listMeanwhile = false;
    const auto lookAndClose = [&](QWidget* window) {
        textMeanwhile = form.comune->text();
        listMeanwhile = form.DBGrid1->isVisible();
        window->close();
    };
    if (other == QLatin1String("Form3")) {
        WhenModal(*windows.form3, [&] { lookAndClose(windows.form3.get()); });
        Click(form.partitaiva);
    } else if (other == QLatin1String("Form2")) {
        WhenModal(*windows.form2, [&] { lookAndClose(windows.form2.get()); });
        windows.form2->showModal();
    } else {
        const ShownBox box = RealBoxShownBy([&] {
            QTimer::singleShot(0, [&] {
                textMeanwhile = form.comune->text();
                listMeanwhile = form.DBGrid1->isVisible();
            });
            ShowMessage(QStringLiteral("Un avviso"));
        });
        QVERIFY(box.shown);
    }
    QCOMPARE(textMeanwhile, QStringLiteral("CASTRO (L"));
    QVERIFY(listMeanwhile);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Back in the main window: the field as typed, the list still open on it.
    QCOMPARE(FocusedName(), QStringLiteral("comune"));
    QCOMPARE(form.comune->text(), QStringLiteral("CASTRO (L"));
    QVERIFY(form.DBGrid1->isVisible());
    QCOMPARE(form.DBGrid1->cell(0, 0), QStringLiteral("CASTRO (LE)"));
    // Leaving it now copies the first name of the list that is on show.
    PressAndRelease(form.comune, Qt::Key_Tab);
    QCOMPARE(form.comune->text(), QStringLiteral("CASTRO (LE)"));
    QVERIFY(windows.boxes.failures.isEmpty());
}

void FocusAndKeysTest::bothRedoKeysRedoInEveryField_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("empty");
    QTest::addColumn<bool>("shiftZ");
    const struct {
        const char* window;
        const char* field;
        const char* typed;
        const char* text;
        const char* empty;
    } fields[] = {
        {"Form1", "Cognome", "rossi", "ROSSI", ""},
        {"Form1", "Nome", "mario", "MARIO", ""},
        {"Form1", "comune", "rom", "ROM", ""},
        {"Form1", "datanasc", "01011980", "01/01/1980", "  /  /    "},
        {"Form1", "MaskEdit1", "rssmra", "RSSMRA          ", "                "},
        {"Form3", "MaskEdit1", "123", "123        ", "           "},
        {"Form2", "Memo1", "abc", "abc", ""},
    };
    for (const auto& f : fields) {
        for (const bool shiftZ : {false, true}) {
            QTest::addRow("%s %s, %s", f.window, f.field, shiftZ ? "Ctrl+Shift+Z" : "Ctrl+Y")
                << f.window << f.field << f.typed << f.text << f.empty << shiftZ;
        }
    }
}

void FocusAndKeysTest::bothRedoKeysRedoInEveryField() {
    QFETCH(QString, window);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(QString, empty);
    QFETCH(bool, shiftZ);
    RegisterWindows windows;
    QVERIFY(windows.started);
    QWidget* form = window == QLatin1String("Form1")   ? static_cast<QWidget*>(windows.form1.get())
                    : window == QLatin1String("Form2") ? static_cast<QWidget*>(windows.form2.get())
                                                       : windows.form3.get();
    if (field == QLatin1String("MaskEdit1") && form == windows.form1.get()) {
        Click(windows.form1->SpeedButton1);
    }
    if (form != windows.form1.get()) {
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
    }
    QWidget* control = form->findChild<QWidget*>(field);
    QVERIFY(control != nullptr);
    control->setFocus(Qt::TabFocusReason);
    const auto shown = [&] {
        if (auto* masked = qobject_cast<MaskedEdit*>(control)) {
            return masked->text();
        }
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            return edit->text();
        }
        return qobject_cast<QPlainTextEdit*>(control)->toPlainText();
    };
    if (auto* list = qobject_cast<QPlainTextEdit*>(control)) {
        list->clear();
    }
    TypeText(control, typed);
    QCOMPARE(shown(), text);
    QTest::keyClick(control, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shown(), empty);
    if (shiftZ) {
        QTest::keyClick(control, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    } else {
        QTest::keyClick(control, Qt::Key_Y, Qt::ControlModifier);
    }
    QCOMPARE(shown(), text);
    form->hide();
}

void FocusAndKeysTest::fieldMenusShowCtrlYForRedo_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("field");
    QTest::newRow("the surname") << "Form1"
                                 << "Cognome";
    QTest::newRow("the birth date") << "Form1"
                                    << "datanasc";
    QTest::newRow("the list of the variants") << "Form2"
                                              << "Memo1";
}

void FocusAndKeysTest::fieldMenusShowCtrlYForRedo() {
    QFETCH(QString, window);
    QFETCH(QString, field);
    RegisterWindows windows;
    QVERIFY(windows.started);
    QWidget* form = window == QLatin1String("Form1") ? static_cast<QWidget*>(windows.form1.get())
                                                     : static_cast<QWidget*>(windows.form2.get());
    if (form != windows.form1.get()) {
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
    }
    QWidget* control = form->findChild<QWidget*>(field);
    QVERIFY(control != nullptr);
    control->setFocus(Qt::TabFocusReason);
    const QStringList entries = MenuEntries(control);
    QStringList redo;
    for (QString entry : entries) {
        if (entry.remove(QLatin1Char('&')).startsWith(QStringLiteral("Rifai"))) {
            redo.append(entry);
        }
    }
    QVERIFY2(redo.size() == 1, qPrintable(entries.join(QLatin1Char('|'))));
    QCOMPARE(redo.front().section(QLatin1Char('\t'), 1), QStringLiteral("Ctrl+Y"));
    form->hide();
}

void FocusAndKeysTest::speedButtonKeysWorkWhereTheButtonIsOnShow_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("after");  // the mode after the key, or the window it opened
    QTest::newRow("F2 in the compute face: the verify face")
        << "ComputeEntry" << int(Qt::Key_F2) << "VerifyEntry";
    QTest::newRow("F2 in the verify face: the compute face")
        << "VerifyEntry" << int(Qt::Key_F2) << "ComputeEntry";
    QTest::newRow("F2 with a result shown: nothing")
        << "ComputeShown" << int(Qt::Key_F2) << "ComputeShown";
    QTest::newRow("F3 in the compute face: the VAT number window")
        << "ComputeEntry" << int(Qt::Key_F3) << "Form3";
    QTest::newRow("F3 in the verify face: the VAT number window")
        << "VerifyEntry" << int(Qt::Key_F3) << "Form3";
    QTest::newRow("F3 with a result shown: nothing")
        << "ComputeShown" << int(Qt::Key_F3) << "ComputeShown";
    QTest::newRow("F4 with a result shown: the variants")
        << "ComputeShown" << int(Qt::Key_F4) << "Form2";
    QTest::newRow("F4 in the compute face: nothing")
        << "ComputeEntry" << int(Qt::Key_F4) << "ComputeEntry";
}

void FocusAndKeysTest::speedButtonKeysWorkWhereTheButtonIsOnShow() {
    QFETCH(QString, mode);
    QFETCH(int, key);
    QFETCH(QString, after);
    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    if (mode == QLatin1String("ComputeShown")) {
        FillInputs(form, {"ROSSI", "NICOLO'", "01/01/1980", {}, QStringLiteral("ROMA")});
        Click(form.BitBtn1);
    } else if (mode == QLatin1String("VerifyEntry")) {
        Click(form.SpeedButton1);
    }
    const auto modeNow = [&] {
        if (form.BitBtn2->isVisible()) {
            return QStringLiteral("ComputeShown");
        }
        return form.MaskEdit1->isVisible() ? QStringLiteral("VerifyEntry")
                                           : QStringLiteral("ComputeEntry");
    };
    QCOMPARE(modeNow(), mode);
    QString opened;
    for (QWidget* window :
         {static_cast<QWidget*>(windows.form2.get()), static_cast<QWidget*>(windows.form3.get())}) {
        WhenModal(*window, [&opened, window] {
            opened = window->objectName();
            window->close();
        });
    }
    StrikeInFocus(Qt::Key(key));
    // Windows that the key did not open are still waited for: let their checks end.
    QTest::qWait(50);
    if (after.startsWith(QLatin1String("Form"))) {
        QCOMPARE(opened, after);
        QCOMPARE(modeNow(), mode);
    } else {
        QCOMPARE(opened, QString());
        QCOMPARE(modeNow(), after);
    }
    QVERIFY(windows.boxes.failures.isEmpty());
}

void FocusAndKeysTest::listRowIsPickedFromTheKeyboard_data() {
    QTest::addColumn<int>("downs");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("comune");
    QTest::addColumn<QString>("provincia");
    QTest::newRow("Down into the list, Enter: the first row") << 1 << int(Qt::Key_Return) << "ROMA"
                                                              << "RM";
    QTest::newRow("Down twice, Enter: the second row")
        << 2 << int(Qt::Key_Return) << "ROMAGNANO SESIA"
        << "NO";
    QTest::newRow("Down three times, the space bar: the third row")
        << 3 << int(Qt::Key_Space) << "ROMANO D'EZZELINO"
        << "VI";
    QTest::newRow("Enter on the keypad") << 2 << int(Qt::Key_Enter) << "ROMAGNANO SESIA"
                                         << "NO";
}

void FocusAndKeysTest::listRowIsPickedFromTheKeyboard() {
    QFETCH(int, downs);
    QFETCH(int, key);
    QFETCH(QString, comune);
    QFETCH(QString, provincia);
    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    TabIntoBirthplace(form);
    TypeIntoFocus(QStringLiteral("rom"));
    QCOMPARE(form.DBGrid1->rowCount(), 3);
    for (int i = 0; i < downs; ++i) {
        StrikeInFocus(Qt::Key_Down);
    }
    QCOMPARE(FocusedName(), QStringLiteral("DBGrid1"));
    QCOMPARE(form.DBGrid1->currentRow(), downs - 1);
    // The field is as typed while the user moves in the list.
    QCOMPARE(form.comune->text(), QStringLiteral("ROM"));
    StrikeInFocus(Qt::Key(key),
                  key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::KeyboardModifiers());
    QCOMPARE(form.comune->text(), comune);
    QCOMPARE(form.StaticText2->text(), provincia);
    QVERIFY(!form.DBGrid1->isVisible());
    QCOMPARE(FocusedName(), QStringLiteral("datanasc"));
    // Enter picked; it did not compute.
    QVERIFY(form.BitBtn1->isVisible());
    QVERIFY(windows.boxes.failures.isEmpty());
}

void FocusAndKeysTest::faceSwitchFromTheListLeavesNoListOpen() {
    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    TabIntoBirthplace(form);
    TypeIntoFocus(QStringLiteral("rom"));
    StrikeInFocus(Qt::Key_Down);
    QCOMPARE(FocusedName(), QStringLiteral("DBGrid1"));
    StrikeInFocus(Qt::Key_F2);
    QCOMPARE(ShownControls(form),
             Sorted({"Image1", "SpeedButton1", "partitaiva", "MaskEdit1", "BitBtn4", "BitBtn5"}));
    QCOMPARE(FocusedName(), QStringLiteral("MaskEdit1"));
    StrikeInFocus(Qt::Key_F2);
    QVERIFY(!form.DBGrid1->isVisible());
    QCOMPARE(form.comune->text(), QString());
    QVERIFY(windows.boxes.failures.isEmpty());
}

QTEST_MAIN(FocusAndKeysTest)
#include "test_focus_and_keys.moc"
