// The compute command: colours, focus, the one message and the result display.
#include <QDate>
#include <QMessageBox>
#include <QTest>

#include "fixture_register.h"
#include "ui/controls/failure.h"

using namespace velmoro::ui;
using namespace velmoro::ui::testing;

namespace {

const QString AmbiguousMessage =
    QStringLiteral("Errore! non ci possono essere più comuni con lo stesso nome.");

QString DateText(QDate date) {
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

// Stand-ins in the table for the dates of the day the row runs on.
const QString TodayMark = QStringLiteral("<today>");
const QString TomorrowMark = QStringLiteral("<tomorrow>");

}  // namespace

class ComputeCommandTest : public QObject {
    Q_OBJECT
  private slots:
    void outcomeShowsAsColoursFocusAndMessage_data();
    void outcomeShowsAsColoursFocusAndMessage();
    void successFillsTheLabelsAndTheVariants();
    void nextPressTurnsEveryInputWhiteFirst();
    void failureKeepsTheVariantsOfTheLastSuccess();
    void registerFailureLeavesTheInputsWhiteAndTheModeAsItWas();
    void ambiguousPlaceBoxHasTheTitleNoIconAndOneButton();
    void enterInTheBirthplaceFieldComputesWithTheListOpen();
};

void ComputeCommandTest::outcomeShowsAsColoursFocusAndMessage_data() {
    QTest::addColumn<QString>("cognome");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("datanasc");
    QTest::addColumn<QString>("sesso");
    QTest::addColumn<QString>("comune");
    QTest::addColumn<QStringList>("red");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("message");
    QTest::addColumn<bool>("computed");
    QTest::addColumn<QString>("province");

    const QString empty = QStringLiteral("  /  /    ");
    // Filled in with the real dates as the row runs.
    const QString tomorrow = TomorrowMark;
    const QString today = TodayMark;

    QTest::newRow("everything untouched: four inputs red, surname focused")
        << ""
        << "" << empty << "M"
        << "" << QStringList{"Cognome", "Nome", "datanasc", "comune"} << "Cognome" << false << false
        << "";
    QTest::newRow("birthplace alone empty: red and focused")
        << "ROSSI"
        << "MARIO"
        << "01/01/1980"
        << "M"
        << "" << QStringList{"comune"} << "comune" << false << false << "";
    QTest::newRow("given name and date wrong: name focused before the date")
        << "ROSSI"
        << ""
        << "31/02/1980"
        << "M"
        << "ROMA" << QStringList{"Nome", "datanasc"} << "Nome" << false << false << "";
    QTest::newRow("birthplace focused before the date")
        << "ROSSI"
        << "MARIO" << empty << "M"
        << "" << QStringList{"datanasc", "comune"} << "comune" << false << false << "";
    QTest::newRow("date after today: red and focused")
        << "ROSSI"
        << "MARIO" << tomorrow << "M"
        << "ROMA" << QStringList{"datanasc"} << "datanasc" << false << false << "";
    QTest::newRow("date with a blank for its leading zero is judged after the surname")
        << ""
        << "MARIO"
        << " 1/02/1980"
        << "M"
        << "ROMA" << QStringList{"Cognome"} << "Cognome" << false << false << "";
    QTest::newRow("date with a blank for its leading zero alone: red at the second stage")
        << "ROSSI"
        << "MARIO"
        << " 1/02/1980"
        << "M"
        << "ROMA" << QStringList{"datanasc"} << "datanasc" << false << false << "";
    QTest::newRow("sex neither M nor F: red, never focused")
        << "ROSSI"
        << "MARIO"
        << "01/01/1980"
        << "X"
        << "ROMA" << QStringList{"sesso"} << "BitBtn1" << false << false << "";
    QTest::newRow("birthplace not in the register: red, focus kept, no message")
        << "ROSSI"
        << "MARIO"
        << "01/01/1980"
        << "M"
        << "ROMOLO" << QStringList{"comune"} << "BitBtn1" << false << false << "";
    QTest::newRow("birthplace held twice: the message, nothing red")
        << "ROSSI"
        << "MARIO"
        << "01/01/1980"
        << "M"
        << "CASTRO" << QStringList{} << "BitBtn1" << true << false << "BG";
    QTest::newRow("born today: computed") << "ROSSI"
                                          << "MARIO" << today << "F"
                                          << "ROMA" << QStringList{} << "" << false << true << "RM";
    QTest::newRow("surname of blanks only: computed")
        << "   "
        << "MARIO"
        << "01/01/1980"
        << "M"
        << "CANTU'" << QStringList{} << "" << false << true << "CO";
}

void ComputeCommandTest::outcomeShowsAsColoursFocusAndMessage() {
    QFETCH(QString, cognome);
    QFETCH(QString, nome);
    QFETCH(QString, datanasc);
    QFETCH(QString, sesso);
    QFETCH(QString, comune);
    QFETCH(QStringList, red);
    QFETCH(QString, focus);
    QFETCH(bool, message);
    QFETCH(bool, computed);
    QFETCH(QString, province);

    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    const QDate day = QDate::currentDate();
    if (datanasc == TodayMark) {
        datanasc = DateText(day);
    } else if (datanasc == TomorrowMark) {
        datanasc = DateText(day.addDays(1));
    }
    FillInputs(form, {cognome, nome, datanasc, sesso, comune});
    form.StaticText2->setText(QStringLiteral("??"));

    Click(form.BitBtn1);
    if (QDate::currentDate() != day) {
        QSKIP("midnight passed while the row ran");
    }

    QCOMPARE(RedInputs(form), red);
    QCOMPARE(FocusedName(), focus);
    QCOMPARE(windows.boxes.messages, message ? QStringList{AmbiguousMessage} : QStringList{});
    QVERIFY(windows.boxes.failures.isEmpty());
    QCOMPARE(form.StaticText1->isVisible(), computed);
    QCOMPARE(form.BitBtn1->isVisible(), !computed);
    QCOMPARE(form.Memo1->isVisible(), computed);
    // The province is set as soon as the lookup ran, whatever its outcome.
    const bool lookupRan =
        computed || message || (red == QStringList{"comune"} && !comune.isEmpty());
    QCOMPARE(form.StaticText2->text(), lookupRan ? province : QStringLiteral("??"));
    // Focusing the birthplace opens its suggestions, as any entry does.
    QCOMPARE(form.DBGrid1->isVisible(), focus == QLatin1String("comune"));
}

void ComputeCommandTest::successFillsTheLabelsAndTheVariants() {
    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    FillInputs(form, {"L'ORSO", "MARIA", "01/08/1975", "F", "CANTU'"});

    Click(form.BitBtn1);

    QCOMPARE(form.StaticText1->text(), QStringLiteral("LRSMRA75M41B639H"));
    QCOMPARE(form.statictextcognome->text(), QStringLiteral("L'ORSO"));
    QCOMPARE(form.StaticTextnome->text(), QStringLiteral("MARIA"));
    QCOMPARE(form.StaticTextluogo->text(), QStringLiteral("CANTU'"));
    QCOMPARE(form.StaticTextdata->text(), QStringLiteral("01/08/1975"));
    QCOMPARE(form.StaticTextsesso->text(), QStringLiteral("F"));
    QCOMPARE(form.StaticText2->text(), QStringLiteral("CO"));
    QVERIFY(form.StaticText1->transparent());

    const QStringList variants = windows.form2->Memo1->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(variants.size(), 128);
    QCOMPARE(variants.first(), form.StaticText1->text());
    QCOMPARE(variants.last(), QStringLiteral("LRSMRATRMQMBSPVS"));
    QCOMPARE(QSet<QString>(variants.begin(), variants.end()).size(), 128);
    QVERIFY(!windows.form2->isVisible());
    QCOMPARE(windows.form2->Memo1->textCursor().position(), 0);

    const QStringList resultMode = {"BitBtn2",         "Image1",           "Memo1",
                                    "SpeedButton2",    "StaticText1",      "StaticText2",
                                    "StaticTextdata",  "StaticTextluogo",  "StaticTextnome",
                                    "StaticTextsesso", "statictextcognome"};
    QCOMPARE(ShownControls(form), resultMode);
    QCOMPARE(FocusedName(), QString());
    // The inputs keep their texts while hidden.
    QCOMPARE(form.Cognome->text(), QStringLiteral("L'ORSO"));
    QCOMPARE(form.comune->text(), QStringLiteral("CANTU'"));
}

void ComputeCommandTest::nextPressTurnsEveryInputWhiteFirst() {
    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    Click(form.BitBtn1);
    QCOMPARE(RedInputs(form), (QStringList{"Cognome", "Nome", "datanasc", "comune"}));

    FillInputs(form, {"ROSSI", "MARIO", "01/13/1980", "M", "ROMA"});
    Click(form.BitBtn1);
    QCOMPARE(RedInputs(form), QStringList{"datanasc"});
    QCOMPARE(form.Cognome->color(), QColor(255, 255, 255));
    QCOMPARE(form.sesso->color(), QColor(255, 255, 255));
}

void ComputeCommandTest::failureKeepsTheVariantsOfTheLastSuccess() {
    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    FillInputs(form, {"PROVA", "ESEMPIO", "01/01/1980", "M", "ROMA"});
    Click(form.BitBtn1);
    QCOMPARE(form.StaticText1->text(), QStringLiteral("PRVSMP80A01H501R"));
    const QString variants = windows.form2->Memo1->toPlainText();

    Click(form.BitBtn2);
    form.comune->setText(QStringLiteral("CASTRO"));
    Click(form.BitBtn1);
    QCOMPARE(windows.boxes.messages.size(), 1);
    QCOMPARE(windows.form2->Memo1->toPlainText(), variants);
    QVERIFY(form.BitBtn1->isVisible());
}

void ComputeCommandTest::registerFailureLeavesTheInputsWhiteAndTheModeAsItWas() {
    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    FillInputs(form, {"ROSSI", "MARIO", "01/01/1980", "M", ""});
    Click(form.BitBtn1);
    QCOMPARE(RedInputs(form), QStringList{"comune"});
    form.Cognome->setFocus();
    windows.boxes.failures.clear();
    form.comune->setText(QStringLiteral("ROMA"));
    windows.removeDataFile();

    Click(form.BitBtn1);

    QCOMPARE(windows.boxes.failures.size(), 1);
    QVERIFY(windows.boxes.failures.first().contains(QStringLiteral("comuni.db")));
    QCOMPARE(RedInputs(form), QStringList{});
    QVERIFY(form.BitBtn1->isVisible());
    QVERIFY(!form.StaticText1->isVisible());
    QVERIFY(form.StaticText1->text().isEmpty());
    QVERIFY(windows.form2->Memo1->toPlainText().isEmpty());
    QVERIFY(!windows.municipalityRegister->IsConnectionOpen());
}

void ComputeCommandTest::ambiguousPlaceBoxHasTheTitleNoIconAndOneButton() {
    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    FillInputs(form, {"ROSSI", "MARIO", "01/01/1980", "M", "CASTRO"});
    // The box itself this time, closed as soon as it is up.
    const ShownBox box = RealBoxShownBy([&] { Click(form.BitBtn1); });

    QVERIFY(box.shown);
    QCOMPARE(box.standardButtons, QMessageBox::Ok);
    QCOMPARE(box.title, QStringLiteral("Velmoro"));
    QCOMPARE(box.text, AmbiguousMessage);
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.buttons, 1);
    QVERIFY(form.BitBtn1->isVisible());
}

void ComputeCommandTest::enterInTheBirthplaceFieldComputesWithTheListOpen() {
    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    FillInputs(form, {"ROSSI", "MARIO", "01/01/1980", "M", ""});
    form.comune->setFocus();
    TypeText(form.comune, QStringLiteral("ROMA"));
    QVERIFY(form.DBGrid1->isVisible());
    QCOMPARE(form.DBGrid1->rowCount(), 3);

    PressAndRelease(form.comune, Qt::Key_Return);

    QVERIFY(windows.boxes.failures.isEmpty());
    QCOMPARE(form.StaticText1->text(), QStringLiteral("RSSMRA80A01H501U"));
    // Hiding the field closed the list, whose rows stayed readable after the
    // lookup closed the connection under it.
    QVERIFY(!form.DBGrid1->isVisible());
    QVERIFY(!form.DBGrid1->isEnabled());
    QVERIFY(!windows.municipalityRegister->IsListOpen());
    QVERIFY(!windows.municipalityRegister->IsConnectionOpen());
    QCOMPARE(form.comune->text(), QStringLiteral("ROMA"));
    QCOMPARE(form.StaticText2->text(), QStringLiteral("RM"));
}

QTEST_MAIN(ComputeCommandTest)
#include "test_compute_command.moc"
