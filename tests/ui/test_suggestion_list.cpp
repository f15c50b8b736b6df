// The birthplace suggestion list driven as a user drives it: focus moves, key releases, clicks.
#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include "fixture_register.h"

using namespace velmoro::ui;
using namespace velmoro::ui::testing;

namespace {

QStringList GridNames(const DataGrid& grid) {
    QStringList names;
    for (int row = 0; row < grid.rowCount(); ++row) {
        names.append(grid.cell(row, 0));
    }
    return names;
}

// Into the birthplace field with Tab from the given name, as a user comes to it.
bool ListClosed(const RegisterWindows& windows) {
    const TForm1& form = *windows.form1;
    return !form.DBGrid1->isVisible() && !form.DBGrid1->isEnabled() &&
           !windows.municipalityRegister->IsListOpen() &&
           !windows.municipalityRegister->IsConnectionOpen();
}

}  // namespace

class SuggestionListTest : public QObject {
    Q_OBJECT
  private slots:
    void listFollowsEveryKeyReleased_data();
    void listFollowsEveryKeyReleased();
    void leavingTheFieldCopiesTheFirstName_data();
    void leavingTheFieldCopiesTheFirstName();
    void clickingANameCopiesItAndClosesTheList();
    void goingBackIntoTheFieldOpensTheListOnItsText();
    void movingInTheGridAndLeavingItChoosesNothing();
    void enterWithTheListOpenComputesAndTheListGoesOn();
    void missingDataFileLeavesTheFieldAsTyped();
    void dataFileGoneWhileTheListIsOpenLeavesTheFieldAsTyped();
    void faceSwitchClosesTheList();
    void closingTheWindowWithTheListShownEndsIt();
};

void SuggestionListTest::listFollowsEveryKeyReleased_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<quint32>("accentKey");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("scrollBar");

    const QStringList r = {"ROMA",          "ROMAGNANO SESIA", "ROMANO D'EZZELINO",
                           "RONCO SCRIVIA", "ROVIGO",          "RUFINA"};
    QTest::newRow("entered with Tab: every name in order, scroll bar after the Tab's release")
        << "" << 0u << "" << QStringList{"CANTU'", "CASTRO", "CASTRO", "FORLI'"} + r << true;
    QTest::newRow("six names begin with R") << "R" << 0u << "R" << r << true;
    QTest::newRow("five names begin with RO: the grid shows its scroll bar")
        << "RO" << 0u << "RO" << r.mid(0, 5) << true;
    QTest::newRow("three names begin with ROM: no scroll bar")
        << "ROM" << 0u << "ROM" << r.mid(0, 3) << false;
    QTest::newRow("four names hold an S: the most without a scroll bar")
        << "%S" << 0u << "%S" << QStringList{"CASTRO", "CASTRO", "ROMAGNANO SESIA", "RONCO SCRIVIA"}
        << false;
    QTest::newRow("a name held twice is listed twice")
        << "CAS" << 0u << "CAS" << QStringList{"CASTRO", "CASTRO"} << false;
    QTest::newRow("an apostrophe narrows to the names with one there")
        << "ROMANO D'" << 0u << "ROMANO D'" << QStringList{"ROMANO D'EZZELINO"} << false;
    QTest::newRow("a text that begins no name: an empty list")
        << "X" << 0u << "X" << QStringList{} << false;
    QTest::newRow("an accent key: the list of the letter and its apostrophe")
        << "CANTÙ" << 51u << "CANTU'" << QStringList{"CANTU'"} << false;
}

void SuggestionListTest::listFollowsEveryKeyReleased() {
    QFETCH(QString, typed);
    QFETCH(quint32, accentKey);
    QFETCH(QString, field);
    QFETCH(QStringList, names);
    QFETCH(bool, scrollBar);

    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    TabIntoBirthplace(form);
    QCOMPARE(FocusedName(), QStringLiteral("comune"));
    QVERIFY(form.DBGrid1->isVisible());
    QVERIFY(form.DBGrid1->isEnabled());

    if (accentKey == 0) {
        TypeText(form.comune, typed);
    } else {
        TypeText(form.comune, typed.chopped(1));
        StrikeNativeKey(form.comune, accentKey, typed.right(1));
    }

    QCOMPARE(form.comune->text(), field);
    QCOMPARE(GridNames(*form.DBGrid1), names);
    QCOMPARE(form.DBGrid1->verticalScrollBar()->isVisible(), scrollBar);
    // Hidden by the rule, not only because the rows fit.
    QCOMPARE(form.DBGrid1->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff, !scrollBar);
    QCOMPARE(form.DBGrid1->currentRow(), names.isEmpty() ? -1 : 0);
    QCOMPARE(form.DBGrid1->geometry(), QRect(214, 227, 191, 95));
    QVERIFY(windows.municipalityRegister->IsListOpen());
    QVERIFY(windows.boxes.failures.isEmpty());
}

void SuggestionListTest::leavingTheFieldCopiesTheFirstName_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("leaveBy");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("province");

    QTest::newRow("nothing typed, left with Tab: the first name of the table") << ""
                                                                               << "Tab"
                                                                               << "CANTU'"
                                                                               << "CO";
    QTest::newRow("beginning of a name, left with Tab") << "ROM"
                                                        << "Tab"
                                                        << "ROMA"
                                                        << "RM";
    QTest::newRow("beginning of a name, left by clicking Calcola") << "RU"
                                                                   << "BitBtn1"
                                                                   << "RUFINA"
                                                                   << "FI";
    QTest::newRow("beginning of a name, left by clicking another field") << "ROV"
                                                                         << "Cognome"
                                                                         << "ROVIGO"
                                                                         << "RO";
    QTest::newRow("a name typed in full receives itself") << "ROMA"
                                                          << "Tab"
                                                          << "ROMA"
                                                          << "RM";
    QTest::newRow("the first of a name held twice") << "CASTRO"
                                                    << "Tab"
                                                    << "CASTRO"
                                                    << "BG";
    QTest::newRow("a text that begins no name: field and province emptied") << "XYZ"
                                                                            << "Tab"
                                                                            << ""
                                                                            << "";
}

void SuggestionListTest::leavingTheFieldCopiesTheFirstName() {
    QFETCH(QString, typed);
    QFETCH(QString, leaveBy);
    QFETCH(QString, field);
    QFETCH(QString, province);

    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    form.StaticText2->setText(QStringLiteral("--"));
    TabIntoBirthplace(form);
    TypeText(form.comune, typed);

    if (leaveBy == QLatin1String("Tab")) {
        PressAndRelease(form.comune, Qt::Key_Tab);
        QCOMPARE(FocusedName(), QStringLiteral("datanasc"));
    } else {
        Click(form.findChild<QWidget*>(leaveBy));
    }

    QCOMPARE(form.comune->text(), field);
    QCOMPARE(form.StaticText2->text(), province);
    QVERIFY(ListClosed(windows));
    QVERIFY(windows.boxes.failures.isEmpty());
}

void SuggestionListTest::clickingANameCopiesItAndClosesTheList() {
    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    TabIntoBirthplace(form);
    TypeText(form.comune, QStringLiteral("RO"));

    Click(form.DBGrid1->viewport(), CellCentre(*form.DBGrid1, 2));

    QCOMPARE(form.comune->text(), QStringLiteral("ROMANO D'EZZELINO"));
    QCOMPARE(form.StaticText2->text(), QStringLiteral("VI"));
    QVERIFY(ListClosed(windows));
    QVERIFY(windows.boxes.failures.isEmpty());
    // The date field has the focus, where Tab would have left it.
    QCOMPARE(FocusedName(), QStringLiteral("datanasc"));
}

void SuggestionListTest::goingBackIntoTheFieldOpensTheListOnItsText() {
    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    TabIntoBirthplace(form);
    TypeText(form.comune, QStringLiteral("C"));
    Click(form.DBGrid1->viewport(), CellCentre(*form.DBGrid1, 0));
    QCOMPARE(form.comune->text(), QStringLiteral("CANTU'"));

    Click(form.comune);

    QVERIFY(form.DBGrid1->isVisible());
    QCOMPARE(GridNames(*form.DBGrid1), QStringList{"CANTU'"});
    QVERIFY(windows.municipalityRegister->IsListOpen());
}

void SuggestionListTest::movingInTheGridAndLeavingItChoosesNothing() {
    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    form.StaticText2->setText(QStringLiteral("--"));
    TabIntoBirthplace(form);
    TypeText(form.comune, QStringLiteral("RO"));
    // Pressed on one name and let go on another: the grid has the focus, no
    // name is chosen.
    QWidget* cells = form.DBGrid1->viewport();
    QTest::mousePress(cells, Qt::LeftButton, {}, CellCentre(*form.DBGrid1, 0));
    QTest::mouseRelease(cells, Qt::LeftButton, {}, CellCentre(*form.DBGrid1, 1));
    QCOMPARE(FocusedName(), QStringLiteral("DBGrid1"));
    QVERIFY(form.DBGrid1->isVisible());
    QCOMPARE(form.comune->text(), QStringLiteral("RO"));
    QTest::keyClick(form.DBGrid1, Qt::Key_Down);
    QTest::keyClick(form.DBGrid1, Qt::Key_Down);
    QCOMPARE(form.DBGrid1->currentRow(), 3);

    Click(form.Nome);

    QCOMPARE(form.comune->text(), QStringLiteral("RO"));
    QCOMPARE(form.StaticText2->text(), QStringLiteral("--"));
    QVERIFY(ListClosed(windows));
    QCOMPARE(FocusedName(), QStringLiteral("Nome"));
}

void SuggestionListTest::enterWithTheListOpenComputesAndTheListGoesOn() {
    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    FillInputs(form, {"ROSSI", "MARIO", "01/01/1980"});
    TabIntoBirthplace(form);
    TypeText(form.comune, QStringLiteral("ROM"));

    // No municipality is called ROM: the field turns red and keeps the focus;
    // the lookup closed the connection, the list's rows are still there.
    QTest::keyPress(form.comune, Qt::Key_Return);
    QCOMPARE(form.comune->color(), QColor(255, 0, 0));
    QCOMPARE(FocusedName(), QStringLiteral("comune"));
    QVERIFY(!windows.municipalityRegister->IsConnectionOpen());
    QVERIFY(form.DBGrid1->isVisible());
    QCOMPARE(form.DBGrid1->rowCount(), 3);
    // The release of Enter rebuilds the list, opening the connection again.
    QTest::keyRelease(form.comune, Qt::Key_Return);
    QVERIFY(windows.municipalityRegister->IsConnectionOpen());
    QCOMPARE(form.DBGrid1->rowCount(), 3);

    PressAndRelease(form.comune, Qt::Key_Tab);
    QCOMPARE(form.comune->text(), QStringLiteral("ROMA"));
    QCOMPARE(form.StaticText2->text(), QStringLiteral("RM"));
    QVERIFY(ListClosed(windows));
    QVERIFY(windows.boxes.failures.isEmpty());
}

void SuggestionListTest::missingDataFileLeavesTheFieldAsTyped() {
    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    windows.removeDataFile();
    form.StaticText2->setText(QStringLiteral("PR"));

    // The entry fails, and so does the rebuild at the release of Tab.
    TabIntoBirthplace(form);
    QCOMPARE(windows.boxes.failures.size(), 2);
    QVERIFY(windows.boxes.failures.first().contains(QStringLiteral("comuni.db")));
    QVERIFY(!form.DBGrid1->isVisible());
    TypeText(form.comune, QStringLiteral("ROMA"));
    QCOMPARE(windows.boxes.failures.size(), 6);
    // The release of the Enter that closed the box was pressed in the box: it
    // is no key typed in the field and brings no new box.
    QTest::keyRelease(form.comune, Qt::Key_Return);
    QCOMPARE(windows.boxes.failures.size(), 6);

    PressAndRelease(form.comune, Qt::Key_Tab);

    QCOMPARE(windows.boxes.failures.size(), 6);
    QCOMPARE(form.comune->text(), QStringLiteral("ROMA"));
    QCOMPARE(form.StaticText2->text(), QStringLiteral("PR"));
    QCOMPARE(FocusedName(), QStringLiteral("datanasc"));
    QVERIFY(ListClosed(windows));
}

void SuggestionListTest::dataFileGoneWhileTheListIsOpenLeavesTheFieldAsTyped() {
    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    FillInputs(form, {"ROSSI", "MARIO", "01/01/1980"});
    form.StaticText2->setText(QStringLiteral("PR"));
    TabIntoBirthplace(form);
    TypeText(form.comune, QStringLiteral("RO"));
    QCOMPARE(form.DBGrid1->rowCount(), 5);
    // Enter computes: RO is no municipality, and the lookup closes the connection.
    QTest::keyPress(form.comune, Qt::Key_Return);
    QVERIFY(!windows.municipalityRegister->IsConnectionOpen());
    windows.removeDataFile();

    QTest::keyRelease(form.comune, Qt::Key_Return);

    QCOMPARE(windows.boxes.failures.size(), 1);
    QCOMPARE(form.DBGrid1->rowCount(), 0);
    PressAndRelease(form.comune, Qt::Key_Tab);
    QCOMPARE(windows.boxes.failures.size(), 1);
    QCOMPARE(form.comune->text(), QStringLiteral("RO"));
    QCOMPARE(form.StaticText2->text(), QString());
    QVERIFY(ListClosed(windows));
}

void SuggestionListTest::faceSwitchClosesTheList() {
    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    TabIntoBirthplace(form);
    TypeText(form.comune, QStringLiteral("ROV"));

    Click(form.SpeedButton1);

    QVERIFY(ListClosed(windows));
    QVERIFY(form.comune->text().isEmpty());
    QVERIFY(form.StaticText2->text().isEmpty());
    QCOMPARE(FocusedName(), QStringLiteral("MaskEdit1"));
    QVERIFY(windows.boxes.failures.isEmpty());
}

void SuggestionListTest::closingTheWindowWithTheListShownEndsIt() {
    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    TabIntoBirthplace(form);
    QVERIFY(windows.municipalityRegister->IsConnectionOpen());

    QVERIFY(form.close());

    QVERIFY(!form.isVisible());
    QVERIFY(!windows.municipalityRegister->IsListOpen());
    QVERIFY(!windows.municipalityRegister->IsConnectionOpen());
    QVERIFY(windows.boxes.failures.isEmpty());
}

QTEST_MAIN(SuggestionListTest)
#include "test_suggestion_list.moc"
