// What the mouse leaves behind: the focus after a click, a double click's second press, boxes.
#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTest>
#include <QWindow>

#include "fixture_register.h"
#include "ui/controls/failure.h"

using namespace velmoro::ui;
using namespace velmoro::ui::testing;

namespace {

const QString RossiCode = QStringLiteral("RSSNCL80A01H501D");

// The timestamp of the last mouse press that reached a window.
class PressTime : public QObject {
  public:
    explicit PressTime(QWindow* window) { window->installEventFilter(this); }
    quint64 last = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            last = static_cast<QMouseEvent*>(event)->timestamp();
        }
        return false;
    }
};

// Enter as the keyboard sends it, at a given time.
void PressEnterAt(QWidget* window, quint64 timestamp) {
    QWidget* focused = QApplication::focusWidget();
    QWidget* receiver = focused != nullptr ? focused : window;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    press.setTimestamp(timestamp);
    QApplication::sendEvent(receiver, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    release.setTimestamp(timestamp + 10);
    QApplication::sendEvent(
        QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : window, &release);
}

}  // namespace

class MouseAndBoxesTest : public QObject {
    Q_OBJECT
  private slots:
    void vatWindowButtonsLeaveTheFocusInTheField_data();
    void vatWindowButtonsLeaveTheFocusInTheField();
    void doubleClickKeepsTheResult_data();
    void doubleClickKeepsTheResult();
    void enterRightAfterTheClickIsDropped_data();
    void enterRightAfterTheClickIsDropped();
    void doubleClickOnAButtonThatStaysWorksItTwice();
    void doubleClickRefusedByTheFieldReportsEachPressOnce_data();
    void doubleClickRefusedByTheFieldReportsEachPressOnce();
    void boxCentresOnItsWindow_data();
    void boxCentresOnItsWindow();
};

void MouseAndBoxesTest::vatWindowButtonsLeaveTheFocusInTheField_data() {
    QTest::addColumn<bool>("thenContinua");
    QTest::newRow("Verifica clicked") << false;
    QTest::newRow("Verifica, then Continua clicked") << true;
}

void MouseAndBoxesTest::vatWindowButtonsLeaveTheFocusInTheField() {
    QFETCH(bool, thenContinua);
    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm3& vat = *windows.form3;
    QString focused;
    QString verdict;
    bool entryFace = false;
    WhenModal(vat, [&] {
        QTest::keyClicks(vat.MaskEdit1, QStringLiteral("12345678903"));
        Click(vat.BitBtn1);
        if (thenContinua) {
            Click(vat.BitBtn3);
        }
        focused = FocusedName();
        verdict = vat.Label2->text();
        entryFace = vat.BitBtn1->isVisible();
        // The next keys go to the number, as after Enter.
        QTest::keyClick(vat.MaskEdit1, Qt::Key_Home);
        vat.close();
    });
    Click(windows.form1->partitaiva);
    QCOMPARE(focused, QStringLiteral("MaskEdit1"));
    QCOMPARE(verdict, QStringLiteral("Corretta!"));
    QCOMPARE(entryFace, thenContinua);
}

void MouseAndBoxesTest::doubleClickKeepsTheResult_data() {
    QTest::addColumn<bool>("verify");
    QTest::newRow("double click on Calcola") << false;
    QTest::newRow("double click on Verifica") << true;
}

void MouseAndBoxesTest::doubleClickKeepsTheResult() {
    QFETCH(bool, verify);
    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    BitButton* command = form.BitBtn1;
    BitButton* continua = form.BitBtn2;
    if (verify) {
        Click(form.SpeedButton1);
        form.MaskEdit1->setText(RossiCode);
        command = form.BitBtn4;
        continua = form.BitBtn6;
    } else {
        FillInputs(form, {"ROSSI", "NICOLO'", "01/01/1980", {}, "ROMA"});
    }
    QCOMPARE(continua->geometry(), command->geometry());
    QTest::mouseDClick(command, Qt::LeftButton);
    QVERIFY(windows.boxes.failures.isEmpty());
    QVERIFY(continua->isVisible());
    QVERIFY(!command->isVisible());
    QCOMPARE(form.StaticText1->text(), RossiCode);
    // A later click is the user's own, and works "Continua".
    Click(continua);
    QVERIFY(command->isVisible());
}

void MouseAndBoxesTest::enterRightAfterTheClickIsDropped_data() {
    QTest::addColumn<int>("after");  // milliseconds after the click
    QTest::addColumn<bool>("continued");
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    QTest::newRow("Enter at once") << 5 << false;
    QTest::newRow("Enter at the end of the double-click time") << interval << false;
    QTest::newRow("Enter once the double-click time is over") << interval + 1 << true;
}

void MouseAndBoxesTest::enterRightAfterTheClickIsDropped() {
    QFETCH(int, after);
    QFETCH(bool, continued);
    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    FillInputs(form, {"ROSSI", "NICOLO'", "01/01/1980", {}, "ROMA"});
    PressTime press(form.windowHandle());
    Click(form.BitBtn1);
    QVERIFY(form.BitBtn2->isVisible());
    QVERIFY(press.last != 0);
    PressEnterAt(&form, press.last + static_cast<quint64>(after));
    QCOMPARE(form.BitBtn1->isVisible(), continued);
    QCOMPARE(form.BitBtn2->isVisible(), !continued);
}

void MouseAndBoxesTest::doubleClickOnAButtonThatStaysWorksItTwice() {
    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    form.Cognome->setText(QStringLiteral("ROSSI"));
    int cleared = 0;
    connect(form.BitBtn3, &QPushButton::clicked, [&] { ++cleared; });
    QTest::mouseDClick(form.BitBtn3, Qt::LeftButton);
    QCOMPARE(cleared, 2);
    QCOMPARE(form.Cognome->text(), QString());
}

void MouseAndBoxesTest::doubleClickRefusedByTheFieldReportsEachPressOnce_data() {
    QTest::addColumn<bool>("vat");
    QTest::newRow("Verifica of a code begun") << false;
    QTest::newRow("Verifica of a VAT number begun") << true;
}

void MouseAndBoxesTest::doubleClickRefusedByTheFieldReportsEachPressOnce() {
    QFETCH(bool, vat);
    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    TForm3& vatWindow = *windows.form3;
    QStringList reported;
    const auto doubleClick = [&](MaskedEdit* field, QWidget* button, const QString& begun) {
        field->setFocus();
        QTest::keyClicks(field, begun);
        QTest::mouseDClick(button, Qt::LeftButton);
        reported = windows.boxes.failures;
        QVERIFY(field->hasFocus());
    };
    if (vat) {
        WhenModal(vatWindow, [&] {
            doubleClick(vatWindow.MaskEdit1, vatWindow.BitBtn1, QStringLiteral("123"));
            vatWindow.close();
        });
        Click(form.partitaiva);
    } else {
        Click(form.SpeedButton1);
        doubleClick(form.MaskEdit1, form.BitBtn4, QStringLiteral("RSS"));
        QVERIFY(form.BitBtn4->isVisible());
    }
    // Two presses, each refused once; Qt's double click is the second press again.
    QCOMPARE(reported.size(), 2);
}

void MouseAndBoxesTest::boxCentresOnItsWindow_data() {
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<bool>("failure");
    QTest::newRow("message, window near the top left") << QPoint(40, 30) << false;
    QTest::newRow("message, window to the right") << QPoint(600, 400) << false;
    QTest::newRow("failure, window near the top left") << QPoint(40, 30) << true;
}

void MouseAndBoxesTest::boxCentresOnItsWindow() {
    QFETCH(QPoint, place);
    QFETCH(bool, failure);
    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    form.move(place);
    QTest::qWait(10);
    // The real boxes, not the fixture's captures.
    const ShownBox box = RealBoxShownBy([&] {
        if (failure) {
            ReportFailure(QStringLiteral("Prova"));
        } else {
            ShowMessage(QStringLiteral("Prova"));
        }
    });
    QVERIFY(box.shown);
    QVERIFY(box.frame.isValid());
    QCOMPARE(box.title, QStringLiteral("Velmoro"));
    const QPoint offset = box.frame.center() - form.frameGeometry().center();
    QVERIFY2(qAbs(offset.x()) <= 2 && qAbs(offset.y()) <= 2,
             qPrintable(QStringLiteral("box off the window's centre by %1,%2")
                            .arg(offset.x())
                            .arg(offset.y())));
}

QTEST_MAIN(MouseAndBoxesTest)
#include "test_mouse_and_boxes.moc"
