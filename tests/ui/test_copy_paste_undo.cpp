// Copying the code, pasting names and dates, and undoing edits, as a user does them.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "fixture_register.h"

using namespace velmoro::ui;
using namespace velmoro::ui::testing;

namespace {

// ROSSI NICOLO', a man born in Rome on 1 January 1980.
const QString RossiCode = QStringLiteral("RSSNCL80A01H501D");

void Compute(TForm1& form, const QString& comune = QStringLiteral("ROMA")) {
    FillInputs(form, {"ROSSI", "NICOLO'", "01/01/1980", {}, comune});
    Click(form.BitBtn1);
}

void Verify(TForm1& form, const QString& code) {
    Click(form.SpeedButton1);
    form.MaskEdit1->setText(code);
    Click(form.BitBtn4);
}

// Opens a control's context menu as a right click does and chooses the entry
// whose text begins with `entry`; false when the menu or the entry is missing
// or disabled.
bool ChooseFromMenu(QWidget* control, const QString& entry) {
    bool chosen = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            return;
        }
        for (QAction* action : menu->actions()) {
            if (action->text().remove(QLatin1Char('&')).startsWith(entry) && action->isEnabled()) {
                menu->close();
                action->trigger();
                chosen = true;
            }
        }
        menu->close();
    });
    const QPoint at = control->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, control->mapToGlobal(at));
    QApplication::sendEvent(control, &event);
    // The menu pops up without a loop of its own; let the timer run.
    QTest::qWait(20);
    return chosen;
}

}  // namespace

class CopyPasteUndoTest : public QObject {
    Q_OBJECT
  private slots:
    void init();

    void resultModesCopyTheCode_data();
    void resultModesCopyTheCode();
    void entryModeCopiesTheFieldSelection();
    void copiaTuttoCopiesTheWholeList();
    void filledListHasNothingToUndo();

    void pastedNameReadsAsTyped_data();
    void pastedNameReadsAsTyped();
    void typedLetterIsWrittenAsTheAgenziaWritesIt_data();
    void typedLetterIsWrittenAsTheAgenziaWritesIt();
    void pastedAndTypedBirthplaceGiveTheSameCode();
    void menuEditsOfTheBirthplaceRebuildTheList();
    void pastedDateTakesTheFieldForm_data();
    void pastedDateTakesTheFieldForm();

    void typingIsUndoneAndRedone();
    void accentReplacementIsUndoneWithItsKey();
    void pasteIsUndoneAtOnce();
    void menuUndoesTheLastEdit();
    void programTextStartsTheHistoryAnew();
    void dateFieldEditsAreUndone();
};

void CopyPasteUndoTest::init() {
    QApplication::clipboard()->setText(QStringLiteral("left over"));
}

void CopyPasteUndoTest::resultModesCopyTheCode_data() {
    QTest::addColumn<QString>("verified");  // empty: a computed code
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("copied");

    QTest::newRow("computed code, Ctrl+C") << ""
                                           << "keys" << RossiCode;
    QTest::newRow("computed code, the code's menu") << ""
                                                    << "menu" << RossiCode;
    QTest::newRow("computed code, Ctrl+C with Continua focused") << ""
                                                                 << "keys on Continua" << RossiCode;
    QTest::newRow("verified correct code, Ctrl+C") << RossiCode << "keys" << RossiCode;
    QTest::newRow("verified wrong code: the 16 typed, without <ERR>") << "RSSNCL80A01H501X"
                                                                      << "keys"
                                                                      << "RSSNCL80A01H501X";
    QTest::newRow("verified code, the code's menu") << "RSSNCL80A01H501X"
                                                    << "menu"
                                                    << "RSSNCL80A01H501X";
    QTest::newRow("incomplete code: the blanks typed are kept") << "RSSNCL80A01H50  "
                                                                << "keys"
                                                                << "RSSNCL80A01H50  ";
}

void CopyPasteUndoTest::resultModesCopyTheCode() {
    QFETCH(QString, verified);
    QFETCH(QString, how);
    QFETCH(QString, copied);
    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    if (verified.isEmpty()) {
        Compute(form);
        QVERIFY(form.BitBtn2->isVisible());
    } else {
        Verify(form, verified);
        QVERIFY(form.BitBtn6->isVisible());
    }
    if (how == QLatin1String("menu")) {
        QVERIFY(ChooseFromMenu(form.StaticText1, QStringLiteral("Copia codice fiscale")));
    } else {
        if (how == QLatin1String("keys on Continua")) {
            PressAndRelease(&form, Qt::Key_Tab);
            QCOMPARE(FocusedName(), QStringLiteral("BitBtn2"));
        }
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused != nullptr ? focused : &form, Qt::Key_C, Qt::ControlModifier);
    }
    QCOMPARE(QApplication::clipboard()->text(), copied);
    // Nothing else changes: still the result mode, no control focused but the one Tab chose.
    QVERIFY(form.StaticText1->isVisible());
    if (how != QLatin1String("keys on Continua")) {
        QCOMPARE(FocusedName(), QString());
    }
}

void CopyPasteUndoTest::entryModeCopiesTheFieldSelection() {
    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    form.Cognome->setText(QStringLiteral("ROSSI"));
    form.Cognome->setSelection(1, 3);
    QTest::keyClick(form.Cognome, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("OSS"));
    // The menu of the code is not there in the entry mode.
    QVERIFY(!ChooseFromMenu(form.StaticText1, QStringLiteral("Copia codice fiscale")));
}

void CopyPasteUndoTest::copiaTuttoCopiesTheWholeList() {
    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    Compute(form);
    TForm2& variants = *windows.form2;
    WhenModal(variants, [&] {
        Click(variants.BitBtn2);
        Click(variants.BitBtn1);
    });
    Click(form.SpeedButton2);
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 128);
    QCOMPARE(lines.first(), RossiCode);
    QCOMPARE(lines, variants.Memo1->toPlainText().split(QLatin1Char('\n')));
    QCOMPARE(variants.BitBtn2->text(), QStringLiteral("Copia tutto"));
}

void CopyPasteUndoTest::filledListHasNothingToUndo() {
    RegisterWindows windows;
    QVERIFY(windows.started);
    Compute(*windows.form1);
    QVERIFY(!windows.form2->Memo1->document()->isUndoAvailable());
    QCOMPARE(windows.form2->Memo1->toPlainText().count(QLatin1Char('\n')), 127);
}

void CopyPasteUndoTest::pastedNameReadsAsTyped_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("selectFrom");  // -1: no selection, the caret at the end
    QTest::addColumn<int>("selectLength");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("caret");

    QTest::newRow("accented final vowel, Ctrl+V") << "comune"
                                                  << "" << -1 << 0 << "Forlì"
                                                  << "Ctrl+V"
                                                  << "FORLI'" << 6;
    QTest::newRow("accented vowel with blanks and a line break, Shift+Insert")
        << "Nome"
        << "" << -1 << 0 << "  nicolò\r\n"
        << "Shift+Insert"
        << "NICOLO'" << 7;
    QTest::newRow("cedilla, from the menu") << "Cognome"
                                            << "" << -1 << 0 << "Çelik"
                                            << "menu"
                                            << "CELIK" << 5;
    QTest::newRow("letters outside the code page") << "Cognome"
                                                   << "" << -1 << 0 << "Ștefănescu"
                                                   << "Ctrl+V"
                                                   << "STEFANESCU" << 10;
    QTest::newRow("other diacritics") << "comune"
                                      << "" << -1 << 0 << "Châtillon"
                                      << "Ctrl+V"
                                      << "CHATILLON" << 9;
    QTest::newRow("first of several lines") << "Cognome"
                                            << "" << -1 << 0 << "Rossi\nBianchi\n"
                                            << "Ctrl+V"
                                            << "ROSSI" << 5;
    QTest::newRow("decomposed accent") << "Nome"
                                       << "" << -1 << 0 << QStringLiteral("Zoe\u0300") << "Ctrl+V"
                                       << "ZOE'" << 4;
    QTest::newRow("in the middle: the caret ends after the pasted text")
        << "Cognome"
        << "DEROSSI" << 2 << 0 << " d'Amì "
        << "Ctrl+V"
        << "DED'AMI'ROSSI" << 8;
    QTest::newRow("over a selection") << "Cognome"
                                      << "ROSSI" << 1 << 3 << "àl"
                                      << "Ctrl+V"
                                      << "RA'LI" << 4;
}

void CopyPasteUndoTest::pastedNameReadsAsTyped() {
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(int, selectFrom);
    QFETCH(int, selectLength);
    QFETCH(QString, pasted);
    QFETCH(QString, how);
    QFETCH(QString, after);
    QFETCH(int, caret);
    RegisterWindows windows;
    QVERIFY(windows.started);
    auto* edit = windows.form1->findChild<UpperCaseEdit*>(field);
    QVERIFY(edit != nullptr);
    edit->setFocus();
    edit->setText(before);
    if (selectFrom >= 0) {
        if (selectLength > 0) {
            edit->setSelection(selectFrom, selectLength);
        } else {
            edit->setCursorPosition(selectFrom);
        }
    }
    QApplication::clipboard()->setText(pasted);
    if (how == QLatin1String("menu")) {
        QVERIFY(ChooseFromMenu(edit, QStringLiteral("Incolla")));
    } else if (how == QLatin1String("Shift+Insert")) {
        QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
    } else {
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(edit->text(), after);
    QCOMPARE(edit->cursorPosition(), caret);
    QVERIFY(!edit->hasSelectedText());
    QVERIFY(windows.boxes.failures.isEmpty());
}

// The letters of the Agenzia's table as it writes them; others as the field holds them.
void CopyPasteUndoTest::typedLetterIsWrittenAsTheAgenziaWritesIt_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("cedilla as the plain letter") << "Cognome"
                                                 << "çelik"
                                                 << "CELIK";
    QTest::newRow("u diaeresis as UE") << "Cognome"
                                       << "müller"
                                       << "MUELLER";
    QTest::newRow("sharp s as SS") << "Cognome"
                                   << "weiß"
                                   << "WEISS";
    QTest::newRow("ligature as AE") << "Nome"
                                    << "æbe"
                                    << "AEBE";
    QTest::newRow("tilde outside the table kept") << "Nome"
                                                  << "ñuño"
                                                  << "ÑUÑO";
    QTest::newRow("letter outside the code page as its plain letter") << "Nome"
                                                                      << "łukasz"
                                                                      << "LUKASZ";
    QTest::newRow("u diaeresis in the birthplace") << "comune"
                                                   << "zürich"
                                                   << "ZUERICH";
}

void CopyPasteUndoTest::typedLetterIsWrittenAsTheAgenziaWritesIt() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    RegisterWindows windows;
    QVERIFY(windows.started);
    auto* edit = windows.form1->findChild<UpperCaseEdit*>(field);
    QVERIFY(edit != nullptr);
    edit->setFocus();
    TypeText(edit, typed);
    QCOMPARE(edit->text(), shown);
    QCOMPARE(edit->cursorPosition(), shown.size());
}

void CopyPasteUndoTest::pastedAndTypedBirthplaceGiveTheSameCode() {
    QStringList codes;
    for (const bool paste : {false, true}) {
        RegisterWindows windows;
        QVERIFY(windows.started);
        TForm1& form = *windows.form1;
        FillInputs(form, {"ROSSI", "MARIO", "01/01/1980"});
        form.comune->setFocus();
        if (paste) {
            QApplication::clipboard()->setText(QStringLiteral("Forlì"));
            PressAndRelease(form.comune, Qt::Key_V, Qt::ControlModifier);
        } else {
            TypeText(form.comune, QStringLiteral("forl"));
            StrikeNativeKey(form.comune, 21, QStringLiteral("ì"));  // the key of i grave
        }
        QCOMPARE(form.comune->text(), QStringLiteral("FORLI'"));
        QCOMPARE(form.DBGrid1->rowCount(), 1);
        Click(form.BitBtn1);
        QVERIFY(windows.boxes.failures.isEmpty());
        QCOMPARE(form.StaticTextluogo->text(), QStringLiteral("FORLI'"));
        QCOMPARE(form.StaticText2->text(), QStringLiteral("FC"));
        codes.append(form.StaticText1->text());
    }
    QCOMPARE(codes.first(), QStringLiteral("RSSMRA80A01D704D"));
    QCOMPARE(codes.last(), codes.first());
}

void CopyPasteUndoTest::menuEditsOfTheBirthplaceRebuildTheList() {
    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    TabIntoBirthplace(form);
    QCOMPARE(FocusedName(), QStringLiteral("comune"));
    const int everyName = form.DBGrid1->rowCount();
    QApplication::clipboard()->setText(QStringLiteral("Forlì"));
    QVERIFY(ChooseFromMenu(form.comune, QStringLiteral("Incolla")));
    QCOMPARE(form.comune->text(), QStringLiteral("FORLI'"));
    QCOMPARE(form.DBGrid1->rowCount(), 1);
    QVERIFY(ChooseFromMenu(form.comune, QStringLiteral("Annulla")));
    QCOMPARE(form.comune->text(), QString());
    QCOMPARE(form.DBGrid1->rowCount(), everyName);
    QVERIFY(ChooseFromMenu(form.comune, QStringLiteral("Rifai")));
    QCOMPARE(form.DBGrid1->rowCount(), 1);
    // Leaving the field copies the first name of the list, the pasted one.
    PressAndRelease(form.comune, Qt::Key_Tab);
    QCOMPARE(form.comune->text(), QStringLiteral("FORLI'"));
    QVERIFY(windows.boxes.failures.isEmpty());
}

void CopyPasteUndoTest::pastedDateTakesTheFieldForm_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("after");

    QTest::newRow("day and month of one digit") << ""
                                                << "1/2/1990"
                                                << "01/02/1990";
    QTest::newRow("dashes") << ""
                            << "01-02-1990"
                            << "01/02/1990";
    QTest::newRow("dots") << ""
                          << "01.02.1990"
                          << "01/02/1990";
    QTest::newRow("year first") << ""
                                << "1990-02-01"
                                << "01/02/1990";
    QTest::newRow("blanks and a line break around") << ""
                                                    << "  1/2/1990\n"
                                                    << "01/02/1990";
    QTest::newRow("replaces a date already there") << "31/12/2000"
                                                   << "1/2/1990"
                                                   << "01/02/1990";
    QTest::newRow("two-digit year goes through the mask") << ""
                                                          << "1/2/90"
                                                          << "12/90/    ";
    QTest::newRow("digits only go through the mask") << ""
                                                     << "01021990"
                                                     << "01/02/1990";
}

void CopyPasteUndoTest::pastedDateTakesTheFieldForm() {
    QFETCH(QString, before);
    QFETCH(QString, pasted);
    QFETCH(QString, after);
    RegisterWindows windows;
    QVERIFY(windows.started);
    MaskedEdit* date = windows.form1->datanasc;
    date->setFocus();
    date->setText(before);
    date->setCursorPosition(0);
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(date, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(date->text(), after);
    QVERIFY(date->isEditedByUser());
}

void CopyPasteUndoTest::typingIsUndoneAndRedone() {
    RegisterWindows windows;
    QVERIFY(windows.started);
    UpperCaseEdit* surname = windows.form1->Cognome;
    TypeText(surname, QStringLiteral("rossi"));
    QTest::keyClick(surname, Qt::Key_Space);
    QTest::keyClick(surname, Qt::Key_Backspace);
    QTest::keyClick(surname, Qt::Key_Backspace);
    QCOMPARE(surname->text(), QStringLiteral("ROSS"));
    // The two erased characters are one step, the typed run another.
    QTest::keyClick(surname, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(surname->text(), QStringLiteral("ROSSI "));
    QTest::keyClick(surname, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(surname->text(), QString());
    QTest::keyClick(surname, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(surname->text(), QString());
    QTest::keyClick(surname, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(surname->text(), QStringLiteral("ROSSI "));
    QCOMPARE(surname->cursorPosition(), 6);
    QTest::keyClick(surname, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(surname->text(), QStringLiteral("ROSS"));
}

void CopyPasteUndoTest::accentReplacementIsUndoneWithItsKey() {
    RegisterWindows windows;
    QVERIFY(windows.started);
    UpperCaseEdit* name = windows.form1->Nome;
    name->setFocus();
    name->setText(QStringLiteral("NICOL"));
    StrikeNativeKey(name, 47, QStringLiteral("ò"));
    QCOMPARE(name->text(), QStringLiteral("NICOLO'"));
    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(name->text(), QStringLiteral("NICOL"));
    QCOMPARE(name->cursorPosition(), 5);
    QTest::keyClick(name, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(name->text(), QStringLiteral("NICOLO'"));

    // A key that typed nothing: its replacement alone is the step.
    name->setText(QStringLiteral("MARIO"));
    name->setCursorPosition(3);
    StrikeNativeKey(name, 34, QString());
    QCOMPARE(name->text(), QStringLiteral("MAE'IO"));
    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(name->text(), QStringLiteral("MARIO"));
}

void CopyPasteUndoTest::pasteIsUndoneAtOnce() {
    RegisterWindows windows;
    QVERIFY(windows.started);
    UpperCaseEdit* surname = windows.form1->Cognome;
    surname->setFocus();
    TypeText(surname, QStringLiteral("de"));
    QApplication::clipboard()->setText(QStringLiteral(" Amìco\n"));
    QTest::keyClick(surname, Qt::Key_V, Qt::ControlModifier);
    TypeText(surname, QStringLiteral("ne"));
    QCOMPARE(surname->text(), QStringLiteral("DEAMI'CONE"));
    QTest::keyClick(surname, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(surname->text(), QStringLiteral("DEAMI'CO"));
    QTest::keyClick(surname, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(surname->text(), QStringLiteral("DE"));
}

void CopyPasteUndoTest::menuUndoesTheLastEdit() {
    RegisterWindows windows;
    QVERIFY(windows.started);
    UpperCaseEdit* surname = windows.form1->Cognome;
    surname->setFocus();
    QVERIFY(!ChooseFromMenu(surname, QStringLiteral("Annulla")));
    TypeText(surname, QStringLiteral("rossi"));
    QVERIFY(ChooseFromMenu(surname, QStringLiteral("Annulla")));
    QCOMPARE(surname->text(), QString());
    QVERIFY(ChooseFromMenu(surname, QStringLiteral("Rifai")));
    QCOMPARE(surname->text(), QStringLiteral("ROSSI"));
}

void CopyPasteUndoTest::programTextStartsTheHistoryAnew() {
    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    TypeText(form.Cognome, QStringLiteral("rossi"));
    Click(form.BitBtn3);  // Pulisci
    QVERIFY(!form.Cognome->canUndo());
    QTest::keyClick(form.Cognome, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form.Cognome->text(), QString());
}

void CopyPasteUndoTest::dateFieldEditsAreUndone() {
    RegisterWindows windows;
    QVERIFY(windows.started);
    MaskedEdit* date = windows.form1->datanasc;
    date->setFocus();
    date->setCursorPosition(0);
    TypeText(date, QStringLiteral("01011980"));
    QCOMPARE(date->text(), QStringLiteral("01/01/1980"));
    QApplication::clipboard()->setText(QStringLiteral("1990-02-01"));
    QTest::keyClick(date, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(date->text(), QStringLiteral("01/02/1990"));
    QTest::keyClick(date, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(date->text(), QStringLiteral("01/01/1980"));
    QTest::keyClick(date, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(date->text(), QStringLiteral("  /  /    "));
    QVERIFY(!date->isEditedByUser());
    QTest::keyClick(date, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(date->text(), QStringLiteral("01/01/1980"));
    QVERIFY(ChooseFromMenu(date, QStringLiteral("Annulla")));
    QCOMPARE(date->text(), QStringLiteral("  /  /    "));
}

QTEST_MAIN(CopyPasteUndoTest)
#include "test_copy_paste_undo.moc"
