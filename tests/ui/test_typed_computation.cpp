// One computation typed key by key into the main window, from start-up to the variants window.
#include <QApplication>
#include <QTest>

#include "fixture_register.h"

using namespace velmoro::ui;
using namespace velmoro::ui::testing;

namespace {

QWidget* Focused() {
    return QApplication::focusWidget();
}

}  // namespace

class TypedComputationTest : public QObject {
    Q_OBJECT
  private slots:
    void computationTypedFromStartUpEndsInTheVariants();
};

void TypedComputationTest::computationTypedFromStartUpEndsInTheVariants() {
    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    QCOMPARE(FocusedName(), QStringLiteral("Cognome"));

    TypeText(Focused(), QStringLiteral("rossi"));
    PressAndRelease(Focused(), Qt::Key_Tab);
    TypeText(Focused(), QStringLiteral("nicol"));
    StrikeNativeKey(Focused(), 47, QStringLiteral("ò"));  // the key of o grave
    QCOMPARE(form.Nome->text(), QStringLiteral("NICOLO'"));
    PressAndRelease(Focused(), Qt::Key_Tab);
    QCOMPARE(FocusedName(), QStringLiteral("comune"));
    TypeText(Focused(), QStringLiteral("rom"));
    QCOMPARE(form.DBGrid1->rowCount(), 3);
    const QRect roma = form.DBGrid1->visualRect(form.DBGrid1->model()->index(0, 0));
    Click(form.DBGrid1->viewport(), roma.center());
    QCOMPARE(form.comune->text(), QStringLiteral("ROMA"));
    Click(form.datanasc, QPoint(3, form.datanasc->height() / 2));
    TypeText(Focused(), QStringLiteral("01011980"));
    QCOMPARE(form.datanasc->text(), QStringLiteral("01/01/1980"));
    PressAndRelease(Focused(), Qt::Key_Return);

    QVERIFY(windows.boxes.failures.isEmpty());
    QCOMPARE(form.StaticText1->text(), QStringLiteral("RSSNCL80A01H501D"));
    QCOMPARE(form.statictextcognome->text(), QStringLiteral("ROSSI"));
    QCOMPARE(form.StaticTextnome->text(), QStringLiteral("NICOLO'"));
    QCOMPARE(form.StaticTextluogo->text(), QStringLiteral("ROMA"));
    QCOMPARE(form.StaticText2->text(), QStringLiteral("RM"));
    QCOMPARE(form.StaticTextdata->text(), QStringLiteral("01/01/1980"));
    QCOMPARE(form.StaticTextsesso->text(), QStringLiteral("M"));
    QVERIFY(form.Memo1->isVisible());
    QVERIFY(form.SpeedButton2->isVisible());

    QStringList shownVariants;
    WhenModal(*windows.form2, [&] {
        shownVariants = windows.form2->Memo1->toPlainText().split(QLatin1Char('\n'));
        Click(windows.form2->BitBtn1);
    });
    Click(form.SpeedButton2);

    QCOMPARE(shownVariants.size(), 128);
    QCOMPARE(shownVariants.first(), form.StaticText1->text());
    QVERIFY(!windows.form2->isVisible());
    QVERIFY(form.StaticText1->isVisible());
}

QTEST_MAIN(TypedComputationTest)
#include "test_typed_computation.moc"
