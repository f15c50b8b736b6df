// The birthplace as it was on the day of birth, as the main window shows it:
// the box of a place that was none on that day, and the province shown.
#include <QHelpEvent>
#include <QMessageBox>
#include <QTest>

#include "fixture_register.h"
#include "ui/controls/failure.h"

using namespace velmoro::ui;
using namespace velmoro::ui::testing;

namespace {

const QString PorrettaMessage = QStringLiteral(
    "PORRETTA TERME non era un comune il 01/06/2020: PORRETTA TERME (BO) è cessato il "
    "31/12/2015.");

void Fill(TForm1& form, const QString& datanasc, const QString& comune) {
    FillInputs(form, {"ROSSI", "MARIO", datanasc, {}, comune});
}

}  // namespace

class BirthplaceDatesTest : public QObject {
    Q_OBJECT
  private slots:
    void placeNotValidOnTheDateShowsOneBoxAndFocusesTheRedBirthplace_data();
    void placeNotValidOnTheDateShowsOneBoxAndFocusesTheRedBirthplace();
    void placeNotValidOnTheDateBoxHasTheTitleAndOneButton();
    void nameOfTwoPlacesSaysWhichNamesToType();
    void codeOfALaterNameIsShownWithItsNotice_data();
    void codeOfALaterNameIsShownWithItsNotice();
    void verifiedCodeAfterTheNewestChangeIsWarnedOf();
    void cardHintTellsTheRegisterAndItsNewestChange();
    void provinceShownIsTheListsThenThePeriodsOfTheBirthDate_data();
    void provinceShownIsTheListsThenThePeriodsOfTheBirthDate();
};

void BirthplaceDatesTest::placeNotValidOnTheDateShowsOneBoxAndFocusesTheRedBirthplace_data() {
    QTest::addColumn<QString>("datanasc");
    QTest::addColumn<QString>("comune");
    QTest::addColumn<QString>("message");

    QTest::newRow("after the place ended") << "01/06/2020"
                                           << "PORRETTA TERME" << PorrettaMessage;
    QTest::newRow("between the two places of a name")
        << "01/01/1975"
        << "BELLIZZI"
        << QStringLiteral(
               "BELLIZZI non era un comune il 01/01/1975: BELLIZZI è un comune dal "
               "30/01/1990.");
}

void BirthplaceDatesTest::placeNotValidOnTheDateShowsOneBoxAndFocusesTheRedBirthplace() {
    QFETCH(QString, datanasc);
    QFETCH(QString, comune);
    QFETCH(QString, message);
    DatedRegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    Fill(form, datanasc, comune);

    Click(form.BitBtn1);

    QCOMPARE(windows.boxes.messages, QStringList{message});
    QVERIFY(windows.boxes.failures.isEmpty());
    QCOMPARE(RedInputs(form), QStringList{QStringLiteral("comune")});
    QCOMPARE(FocusedName(), QStringLiteral("comune"));
    // Still in the entry mode, the field as typed and its list open on it.
    QVERIFY(form.BitBtn1->isVisible());
    QVERIFY(!form.StaticText1->isVisible());
    QCOMPARE(form.comune->text(), comune);
    QVERIFY(form.DBGrid1->isVisible());
}

void BirthplaceDatesTest::placeNotValidOnTheDateBoxHasTheTitleAndOneButton() {
    DatedRegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    Fill(form, QStringLiteral("01/06/2020"), QStringLiteral("PORRETTA TERME"));
    // The box itself this time, closed as soon as it is up.
    const ShownBox box = RealBoxShownBy([&] { Click(form.BitBtn1); });

    QVERIFY(box.shown);
    QCOMPARE(box.standardButtons, QMessageBox::Ok);
    QCOMPARE(box.title, QStringLiteral("Velmoro"));
    QCOMPARE(box.text, PorrettaMessage);
    QCOMPARE(box.buttons, 1);
    QCOMPARE(FocusedName(), QStringLiteral("comune"));
}

void BirthplaceDatesTest::nameOfTwoPlacesSaysWhichNamesToType() {
    DatedRegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    Fill(form, QStringLiteral("01/01/2000"), QStringLiteral("PALAU"));

    Click(form.BitBtn1);

    QCOMPARE(
        windows.boxes.messages,
        QStringList{QStringLiteral("Errore! non ci possono essere più comuni con lo stesso nome.\n"
                                   "Scegliere: PALAU (SS), PALAU (EE)")});
    QVERIFY(form.BitBtn1->isVisible());
}

void BirthplaceDatesTest::codeOfALaterNameIsShownWithItsNotice_data() {
    QTest::addColumn<QString>("datanasc");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("boxes");

    const QString notice =
        QStringLiteral("NEGRAR si chiama NEGRAR DI VALPOLICELLA dal 23/02/2019.");
    // The register's newest change is that rename.
    QTest::newRow("on the day of the newest change") << "23/02/2019"
                                                     << "RSSMRA19B23F861C" << QStringList{notice};
    QTest::newRow("after it, with the warning in the same box")
        << "01/01/2020"
        << "RSSMRA20A01F861Q"
        << QStringList{notice +
                       QStringLiteral("\nl'archivio dei comuni arriva al 23/02/2019: il comune "
                                      "potrebbe essere cambiato")};
}

void BirthplaceDatesTest::codeOfALaterNameIsShownWithItsNotice() {
    QFETCH(QString, datanasc);
    QFETCH(QString, code);
    QFETCH(QStringList, boxes);
    DatedRegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    Fill(form, datanasc, QStringLiteral("NEGRAR"));

    Click(form.BitBtn1);

    QCOMPARE(form.StaticText1->text(), code);
    QVERIFY(form.StaticText1->isVisible());
    QCOMPARE(windows.boxes.messages, boxes);
}

void BirthplaceDatesTest::verifiedCodeAfterTheNewestChangeIsWarnedOf() {
    DatedRegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    Click(form.SpeedButton1);
    TypeText(form.MaskEdit1, QStringLiteral("RSSMRA20A01F861Q"));
    Click(form.BitBtn4);
    QCOMPARE(form.StaticTextluogo->text(), QStringLiteral("NEGRAR DI VALPOLICELLA"));
    QCOMPARE(
        windows.boxes.messages,
        QStringList{QStringLiteral(
            "l'archivio dei comuni arriva al 23/02/2019: il comune potrebbe essere cambiato")});
}

void BirthplaceDatesTest::cardHintTellsTheRegisterAndItsNewestChange() {
    DatedRegisterWindows windows;
    QVERIFY(windows.started);
    // The hint is made when it is about to show.
    QHelpEvent asked(QEvent::ToolTip, QPoint(10, 10), windows.form1->mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(windows.form1->Image1, &asked);
    const QString hint = windows.form1->Image1->toolTip();
    QVERIFY2(hint.startsWith(
                 QStringLiteral("Archivio dei comuni: distribuito con il programma\nFile: ")),
             qPrintable(hint));
    QVERIFY2(hint.endsWith(QStringLiteral("comuni.db\nUltima variazione: 23/02/2019")),
             qPrintable(hint));
}

void BirthplaceDatesTest::provinceShownIsTheListsThenThePeriodsOfTheBirthDate_data() {
    QTest::addColumn<QString>("datanasc");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("province");

    QTest::newRow("born before the new province") << "01/01/1980"
                                                  << "RSSMRA80A01D704D"
                                                  << "FO";
    QTest::newRow("born after it") << "01/01/2000"
                                   << "RSSMRA00A01D704L"
                                   << "FC";
}

void BirthplaceDatesTest::provinceShownIsTheListsThenThePeriodsOfTheBirthDate() {
    QFETCH(QString, datanasc);
    QFETCH(QString, code);
    QFETCH(QString, province);
    DatedRegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    Fill(form, datanasc, QString());
    TabIntoBirthplace(form);
    TypeText(form.comune, QStringLiteral("FOR"));
    // One line for the name and its code, in two periods.
    QCOMPARE(form.DBGrid1->rowCount(), 1);

    Click(form.DBGrid1->viewport(), CellCentre(*form.DBGrid1, 0));
    QCOMPARE(form.comune->text(), QStringLiteral("FORLI'"));
    // The province of the code's latest period under the name.
    QCOMPARE(form.StaticText2->text(), QStringLiteral("FC"));

    Click(form.BitBtn1);
    QVERIFY(windows.boxes.messages.isEmpty());
    QCOMPARE(form.StaticText1->text(), code);
    QVERIFY(form.StaticText2->isVisible());
    QCOMPARE(form.StaticText2->text(), province);
}

QTEST_MAIN(BirthplaceDatesTest)
#include "test_birthplace_dates.moc"
