// The verify command: the verdict's colour and mark, the decoded labels and the omocodia notice.
#include <QTest>

#include "fixture_register.h"

using namespace velmoro::ui;
using namespace velmoro::ui::testing;

namespace {

const QColor Red(255, 0, 0);
const QColor Green(0, 128, 0);

// The main window in its verify face.
void ToVerifyFace(TForm1& form) {
    Click(form.SpeedButton1);
    QVERIFY(form.MaskEdit1->isVisible());
}

QStringList VerifyShownControls(bool memo2) {
    QStringList names = {"BitBtn6",        "Image1",          "StaticText1",
                         "StaticText2",    "StaticTextdata",  "StaticTextluogo",
                         "StaticTextnome", "StaticTextsesso", "statictextcognome"};
    if (memo2) {
        names.append(QStringLiteral("Memo2"));
    }
    names.sort();
    return names;
}

}  // namespace

class VerifyCommandTest : public QObject {
    Q_OBJECT
  private slots:
    void verdictShowsOnTheLabels_data();
    void verdictShowsOnTheLabels();
    void clickOnAnEditedIncompleteCodeIsRefusedByTheField();
    void enterOnAnEditedIncompleteCodeRunsTheCommand();
    void untouchedEmptyFieldIsVerifiedAsSixteenBlanks();
    void correctCodeAfterAWrongOneIsGreen();
    void registerFailureLeavesTheEntryMode();
};

void VerifyCommandTest::verdictShowsOnTheLabels_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("green");
    QTest::addColumn<bool>("omocodia");
    QTest::addColumn<QString>("luogo");
    QTest::addColumn<QString>("province");
    QTest::addColumn<QString>("sex");
    QTest::addColumn<QString>("date");
    // The notice of a code failing the Agenzia's formal check, in the place of the omocodia one.
    QTest::addColumn<QString>("formal");

    QTest::newRow("correct code") << "PRVSMP80A01H501R"
                                  << "PRVSMP80A01H501R" << true << false << "ROMA"
                                  << "RM"
                                  << "M"
                                  << "01/01/80" << QString();
    QTest::newRow("correct code of a woman") << "PRVSMP80A41H501V"
                                             << "PRVSMP80A41H501V" << true << false << "ROMA"
                                             << "RM"
                                             << "F"
                                             << "01/01/80" << QString();
    QTest::newRow("wrong check character: still decoded")
        << "PRVSMP80A01H501S"
        << "PRVSMP80A01H501S <ERR>" << false << false << "ROMA"
        << "RM"
        << "M"
        << "01/01/80" << QString();
    QTest::newRow("omocodia code: green with the notice")
        << "PRVSMP80A01H50MJ"
        << "PRVSMP80A01H50MJ" << true << true << "ROMA"
        << "RM"
        << "M"
        << "01/01/80" << QString();
    QTest::newRow("every digit replaced by its letter")
        << "PRVSMPULALMHRLMA"
        << "PRVSMPULALMHRLMA" << true << true << "ROMA"
        << "RM"
        << "M"
        << "01/01/80" << QString();
    QTest::newRow("omocodia code with a wrong check character: red, no notice")
        << "PRVSMP80A01H50MK"
        << "PRVSMP80A01H50MK <ERR>" << false << false << "ROMA"
        << "RM"
        << "M"
        << "01/01/80" << QString();
    QTest::newRow("day 35: no date, the sex still shown")
        << "PRVSMP80A35H501H"
        << "PRVSMP80A35H501H <ERR>" << false << false << "ROMA"
        << "RM"
        << "M"
        << "" << QString();
    QTest::newRow("day 0: neither date nor sex")
        << "PRVSMP80A00H501S"
        << "PRVSMP80A00H501S <ERR>" << false << false << "ROMA"
        << "RM"
        << ""
        << "" << QString();
    QTest::newRow("month letter that stands for no month")
        << "PRVSMP80F01H501D"
        << "PRVSMP80F01H501D <ERR>" << false << false << "ROMA"
        << "RM"
        << "M"
        << ""
        << "posizione 9: un carattere che non è la lettera di un mese";
    QTest::newRow("day positions left empty")
        << "PRVSMP80A  H501R"
        << "PRVSMP80A  H501R <ERR>" << false << false << "ROMA"
        << "RM"
        << ""
        << ""
        << "posizioni 10-11: uno spazio dove serve una cifra";
    QTest::newRow("place the register does not hold: green, no place")
        << "PRVSMP80A01Z999V"
        << "PRVSMP80A01Z999V" << true << false << ""
        << ""
        << "M"
        << "01/01/80" << QString();
    QTest::newRow("place letter that opens no place code: green, with the formal notice")
        << "PRVSMP80A01N501X"
        << "PRVSMP80A01N501X" << true << false << ""
        << ""
        << "M"
        << "01/01/80"
        << "posizione 12: un carattere che non apre un codice catastale";
    QTest::newRow("place number 000: green, with the formal notice")
        << "PRVSMP80A01H000G"
        << "PRVSMP80A01H000G" << true << false << ""
        << ""
        << "M"
        << "01/01/80"
        << "posizioni 13-15: il numero del codice catastale è 000";
}

void VerifyCommandTest::verdictShowsOnTheLabels() {
    QFETCH(QString, code);
    QFETCH(QString, shown);
    QFETCH(bool, green);
    QFETCH(bool, omocodia);
    QFETCH(QString, luogo);
    QFETCH(QString, province);
    QFETCH(QString, sex);
    QFETCH(QString, date);
    QFETCH(QString, formal);
    const bool notice = omocodia || !formal.isEmpty();

    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    ToVerifyFace(form);
    form.MaskEdit1->setText(code);

    Click(form.BitBtn4);

    QVERIFY(windows.boxes.failures.isEmpty());
    QCOMPARE(form.StaticText1->text(), shown);
    QCOMPARE(form.StaticText1->color(), green ? Green : Red);
    QVERIFY(!form.StaticText1->transparent());
    QCOMPARE(form.StaticText1->textColor(), QColor(0, 0, 255));
    QCOMPARE(form.statictextcognome->text(), QStringLiteral(".P.R.V."));
    QCOMPARE(form.StaticTextnome->text(), QStringLiteral(".S.M.P."));
    QCOMPARE(form.StaticTextluogo->text(), luogo);
    QCOMPARE(form.StaticText2->text(), province);
    QCOMPARE(form.StaticTextsesso->text(), sex);
    QCOMPARE(form.StaticTextdata->text(), date);
    QCOMPARE(form.Memo2->isVisible(), notice);
    if (!formal.isEmpty()) {
        QCOMPARE(form.Memo2->toPlainText(),
                 QStringLiteral("ATTENZIONE! il codice fiscale inserito non supera il controllo "
                                "formale dell'Agenzia delle Entrate: ") +
                     formal + QLatin1Char('.'));
    } else if (omocodia) {
        QVERIFY(form.Memo2->toPlainText().contains(QStringLiteral("omocodìa")));
    }
    QCOMPARE(ShownControls(form), VerifyShownControls(notice));
    QCOMPARE(FocusedName(), QString());
    QCOMPARE(form.MaskEdit1->text(), code);
}

void VerifyCommandTest::clickOnAnEditedIncompleteCodeIsRefusedByTheField() {
    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    ToVerifyFace(form);
    TypeText(form.MaskEdit1, QStringLiteral("PRVSMP80A"));

    Click(form.BitBtn4);

    QCOMPARE(windows.boxes.failures.size(), 1);
    QVERIFY(windows.boxes.failures.first().startsWith(
        QStringLiteral("Invalid input value.  Use escape key to abandon changes")));
    QCOMPARE(FocusedName(), QStringLiteral("MaskEdit1"));
    QVERIFY(form.BitBtn4->isVisible());
    QVERIFY(!form.StaticText1->isVisible());
    QVERIFY(form.StaticText1->text().isEmpty());
}

void VerifyCommandTest::enterOnAnEditedIncompleteCodeRunsTheCommand() {
    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    ToVerifyFace(form);
    TypeText(form.MaskEdit1, QStringLiteral("prvsmp80a"));

    PressAndRelease(form.MaskEdit1, Qt::Key_Return);

    QVERIFY(windows.boxes.failures.isEmpty());
    QCOMPARE(form.StaticText1->text(), QStringLiteral("PRVSMP80A        <ERR>"));
    QCOMPARE(form.StaticText1->color(), Red);
    QCOMPARE(form.StaticTextsesso->text(), QString());
    QVERIFY(form.BitBtn6->isVisible());
}

void VerifyCommandTest::untouchedEmptyFieldIsVerifiedAsSixteenBlanks() {
    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    ToVerifyFace(form);

    Click(form.BitBtn4);

    QVERIFY(windows.boxes.failures.isEmpty());
    QCOMPARE(form.StaticText1->text(), QString(16, QLatin1Char(' ')) + QStringLiteral(" <ERR>"));
    QCOMPARE(form.StaticText1->color(), Red);
    QCOMPARE(form.statictextcognome->text(), QStringLiteral(". . . ."));
    QCOMPARE(form.StaticTextnome->text(), QStringLiteral(". . . ."));
}

void VerifyCommandTest::correctCodeAfterAWrongOneIsGreen() {
    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    ToVerifyFace(form);
    TypeText(form.MaskEdit1, QStringLiteral("PRVSMP80A01H50MK"));
    Click(form.BitBtn4);
    QCOMPARE(form.StaticText1->color(), Red);

    Click(form.BitBtn6);
    QVERIFY(form.StaticText1->transparent());
    form.MaskEdit1->setText(QStringLiteral("PRVSMP80A01H50MJ"));
    Click(form.BitBtn4);

    QCOMPARE(form.StaticText1->text(), QStringLiteral("PRVSMP80A01H50MJ"));
    QCOMPARE(form.StaticText1->color(), Green);
    QVERIFY(form.Memo2->isVisible());
}

void VerifyCommandTest::registerFailureLeavesTheEntryMode() {
    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    windows.removeDataFile();
    ToVerifyFace(form);
    form.MaskEdit1->setText(QStringLiteral("PRVSMP80A01H501R"));

    Click(form.BitBtn4);

    QCOMPARE(windows.boxes.failures.size(), 1);
    QVERIFY(form.BitBtn4->isVisible());
    QVERIFY(form.MaskEdit1->isVisible());
    QVERIFY(!form.StaticText1->isVisible());
    QVERIFY(!form.Memo2->isVisible());
    QVERIFY(form.StaticText1->text().isEmpty());
}

QTEST_MAIN(VerifyCommandTest)
#include "test_verify_command.moc"
