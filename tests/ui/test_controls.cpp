// The widget layer: Windows-1252 text, the failure report and guard, the plain controls.
#include <QFile>
#include <QFontInfo>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

#include "register/municipality_register.h"
#include "ui/controls/buttons.h"
#include "ui/controls/data_grid.h"
#include "ui/controls/edits.h"
#include "ui/controls/failure.h"
#include "ui/controls/form_window.h"
#include "ui/controls/labels.h"
#include "ui/controls/text1252.h"
#include "windows_fixture.h"

using namespace velmoro::ui;

class ControlsTest : public QObject {
    Q_OBJECT
  private slots:
    void convertsWindows1252_data();
    void convertsWindows1252();
    void replacesCharactersOutsideTheCodePage();
    void upperCasesWithinTheCodePage_data();
    void upperCasesWithinTheCodePage();

    void failureTextEndsWithFullStop_data();
    void failureTextEndsWithFullStop();
    void guardReportsFailuresAndGoesOn();
    void failureBoxIsCaptionedVelmoro();
    void closedBoxMakesItsWindowActiveAgain_data();
    void closedBoxMakesItsWindowActiveAgain();

    void windowsUseTahomaWhereInstalled();
    void upperCaseEditKeepsCapitals();
    void staticTextPaintsBackgroundOnlyWhenOpaque();
    void speedButtonNeverTakesFocus();
    void hidingFocusedControlFocusesNothing();
    void hidingFocusedControlOfInactiveWindowFocusesNothing();
    void gridMarksRowsAndReportsClicks();
};

void ControlsTest::convertsWindows1252_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain letters") << QByteArray("ROSSI") << QStringLiteral("ROSSI");
    QTest::newRow("accented vowels of Latin-1")
        << QByteArray("\xC0\xC8\xE0\xE8\xF9") << QStringLiteral("ÀÈàèù");
    QTest::newRow("euro sign and quotes from 0x80-0x9F")
        << QByteArray("\x80\x93\x94\x8A\x9F") << QStringLiteral("€“”ŠŸ");
    QTest::newRow("apostrophe and blank") << QByteArray("L'ORSO A") << QStringLiteral("L'ORSO A");
}

void ControlsTest::convertsWindows1252() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const std::string single(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    QCOMPARE(FromWindows1252(single), text);
    QCOMPARE(ToWindows1252(text), single);
}

void ControlsTest::replacesCharactersOutsideTheCodePage() {
    QCOMPARE(ToWindows1252(QStringLiteral("ŁÓDŹ")), std::string("?\xD3"
                                                                "D?"));
    QCOMPARE(ToWindows1252(QStringLiteral("a\U0001F600b")), std::string("a?b"));
}

void ControlsTest::upperCasesWithinTheCodePage_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("upper");
    QTest::newRow("plain letters") << QStringLiteral("rossi") << QStringLiteral("ROSSI");
    QTest::newRow("accented letters") << QStringLiteral("àèìòùé") << QStringLiteral("ÀÈÌÒÙÉ");
    QTest::newRow("sharp s has no single capital")
        << QStringLiteral("straße") << QStringLiteral("STRAßE");
    QTest::newRow("micro sign has no capital in the code page")
        << QStringLiteral("µ") << QStringLiteral("µ");
    QTest::newRow("letters of 0x80-0x9F") << QStringLiteral("šœž") << QStringLiteral("ŠŒŽ");
}

void ControlsTest::upperCasesWithinTheCodePage() {
    QFETCH(QString, typed);
    QFETCH(QString, upper);
    QCOMPARE(UpperCase1252(typed), upper);
}

void ControlsTest::failureTextEndsWithFullStop_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter gets a full stop") << QStringLiteral("unable to open database file")
                                             << QStringLiteral("unable to open database file.");
    QTest::newRow("full stop stays single")
        << QStringLiteral("Errore.") << QStringLiteral("Errore.");
    QTest::newRow("comma gets none") << QStringLiteral("a,") << QStringLiteral("a,");
    QTest::newRow("hyphen gets none") << QStringLiteral("a-") << QStringLiteral("a-");
    QTest::newRow("exclamation gets none") << QStringLiteral("a!") << QStringLiteral("a!");
    QTest::newRow("blank gets none") << QStringLiteral("a ") << QStringLiteral("a ");
    QTest::newRow("slash is above the full stop") << QStringLiteral("a/") << QStringLiteral("a/.");
    QTest::newRow("digit gets one") << QStringLiteral("code 14") << QStringLiteral("code 14.");
    QTest::newRow("closing bracket is below the full stop")
        << QStringLiteral("(a)") << QStringLiteral("(a)");
    QTest::newRow("accented letter gets one")
        << QStringLiteral("città") << QStringLiteral("città.");
    QTest::newRow("empty message stays empty") << QString() << QString();
    QTest::newRow("mask message")
        << QStringLiteral("Invalid input value.  Use escape key to abandon changes")
        << QStringLiteral("Invalid input value.  Use escape key to abandon changes.");
}

void ControlsTest::failureTextEndsWithFullStop() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(FailureText(message), shown);
}

void ControlsTest::guardReportsFailuresAndGoesOn() {
    testing::CapturedBoxes boxes;
    bool ranAfter = false;
    Guarded([] { throw velmoro::registry::RegisterError("comuni.db: file non trovato – è così"); });
    Guarded([&] { ranAfter = true; });
    Guarded([] { throw 42; });
    QCOMPARE(boxes.failures.size(), 2);
    QCOMPARE(boxes.failures.at(0), QStringLiteral("comuni.db: file non trovato – è così."));
    QVERIFY(!boxes.failures.at(1).isEmpty());
    QVERIFY(ranAfter);
}

void ControlsTest::closedBoxMakesItsWindowActiveAgain_data() {
    QTest::addColumn<bool>("failure");
    QTest::newRow("failure box") << true;
    QTest::newRow("message box") << false;
}

void ControlsTest::closedBoxMakesItsWindowActiveAgain() {
    QFETCH(bool, failure);
    testing::PrepareOnce();
    FormWindow window(QStringLiteral("prova"), QSize(200, 100));
    auto* edit = new UpperCaseEdit(&window);
    window.showCentered();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    const testing::ShownBox box = testing::RealBoxShownBy([&] {
        if (failure) {
            ReportFailure(QStringLiteral("unable to open database file"));
        } else {
            ShowMessage(QStringLiteral("Errore!"));
        }
    });
    QVERIFY(box.shown);
    // The keys typed next reach the field that had the focus.
    QTRY_COMPARE(QApplication::activeWindow(), &window);
    QVERIFY(edit->hasFocus());
}

void ControlsTest::windowsUseTahomaWhereInstalled() {
    // The folders where Debian's Windows compatibility fonts may lie.
    if (!QFile::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf")) &&
        !QFile::exists(QStringLiteral("/usr/lib/wine/fonts/tahoma.ttf"))) {
        QSKIP("Tahoma is not installed here");
    }
    testing::Windows windows;
    const QFontInfo used(windows.form1->Cognome->font());
    QCOMPARE(used.family(), QStringLiteral("Tahoma"));
    QCOMPARE(used.pixelSize(), 11);
    QCOMPARE(QFontInfo(windows.form1->StaticText1->font()).pixelSize(), 15);
}

void ControlsTest::failureBoxIsCaptionedVelmoro() {
    testing::PrepareOnce();
    const testing::ShownBox box = testing::RealBoxShownBy(
        [] { ReportFailure(QStringLiteral("unable to open database file")); });
    QCOMPARE(box.title, QStringLiteral("Velmoro"));
    QCOMPARE(box.text, QStringLiteral("unable to open database file."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, 1);
}

void ControlsTest::upperCaseEditKeepsCapitals() {
    FormWindow window(QStringLiteral("prova"), QSize(200, 100));
    auto* edit = new UpperCaseEdit(&window);
    window.showCentered();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    testing::TypeText(edit, QStringLiteral("d'àngelo straße"));
    QCOMPARE(edit->text(), QStringLiteral("D'ÀNGELO STRAßE"));
    QCOMPARE(edit->cursorPosition(), edit->text().size());
}

void ControlsTest::staticTextPaintsBackgroundOnlyWhenOpaque() {
    FormWindow window(QStringLiteral("prova"), QSize(100, 40));
    QPalette p = window.palette();
    p.setColor(QPalette::Window, Qt::white);
    window.setPalette(p);
    auto* label = new StaticText(&window);
    label->setGeometry(0, 0, 100, 40);
    label->setColor(QColor(0, 128, 0));
    label->setTransparent(true);
    const auto pixel = [&] { return label->grab().toImage().pixelColor(90, 30); };
    window.show();
    QCOMPARE(pixel(), QColor(Qt::white));
    label->setTransparent(false);
    QCOMPARE(pixel(), QColor(0, 128, 0));
}

void ControlsTest::speedButtonNeverTakesFocus() {
    FormWindow window(QStringLiteral("prova"), QSize(200, 100));
    auto* edit = new UpperCaseEdit(&window);
    auto* button = new SpeedButton(&window);
    button->setGeometry(100, 10, 23, 23);
    QSignalSpy clicks(button, &QToolButton::clicked);
    window.showCentered();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicks.size(), 1);
    QVERIFY(edit->hasFocus());
    QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
}

void ControlsTest::hidingFocusedControlFocusesNothing() {
    FormWindow window(QStringLiteral("prova"), QSize(200, 100));
    auto* first = new UpperCaseEdit(&window);
    auto* second = new UpperCaseEdit(&window);
    second->move(0, 40);
    QSignalSpy left(first, &UpperCaseEdit::focusLeft);
    QSignalSpy entered(second, &UpperCaseEdit::focusEntered);
    window.showCentered();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    first->setFocus();
    first->hide();
    QCOMPARE(left.size(), 1);
    QCOMPARE(entered.size(), 0);
    QCOMPARE(QApplication::focusWidget(), &window);
    QTest::keyClick(&window, Qt::Key_Tab);
    QVERIFY(second->hasFocus());
}

void ControlsTest::hidingFocusedControlOfInactiveWindowFocusesNothing() {
    FormWindow window(QStringLiteral("prova"), QSize(200, 100));
    auto* first = new UpperCaseEdit(&window);
    auto* second = new UpperCaseEdit(&window);
    second->move(0, 40);
    QSignalSpy entered(second, &UpperCaseEdit::focusEntered);
    window.showCentered();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    first->setFocus();
    // Keys still reach a window that another one has made inactive (an X server
    // without a window manager); a command they work may hide the focused field.
    FormWindow other(QStringLiteral("altra"), QSize(100, 50));
    other.showCentered();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    first->hide();
    other.hide();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(QApplication::focusWidget(), &window);
    QCOMPARE(entered.size(), 0);
}

void ControlsTest::gridMarksRowsAndReportsClicks() {
    FormWindow window(QStringLiteral("prova"), QSize(200, 120));
    auto* grid = new DataGrid(&window);
    grid->setGeometry(0, 0, 191, 95);
    grid->setColumnTitles({QStringLiteral("comune")});
    grid->setRows({{QStringLiteral("ROMA")}, {QStringLiteral("ROMAGNANO")}});
    QSignalSpy clicks(grid, &DataGrid::cellClicked);
    window.showCentered();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->currentRow(), 0);
    QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("comune"));
    const QRect second = grid->visualRect(grid->model()->index(1, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(clicks.at(0).at(0).toInt(), 1);
    QCOMPARE(grid->currentRow(), 1);
    QCOMPARE(grid->cell(1, 0), QStringLiteral("ROMAGNANO"));
    QVERIFY(!grid->model()->headerData(1, Qt::Vertical).toString().isEmpty());
    QVERIFY(grid->model()->headerData(0, Qt::Vertical).toString().isEmpty());
    QVERIFY(grid->editTriggers() == QAbstractItemView::NoEditTriggers);
}

QTEST_MAIN(ControlsTest)
#include "test_controls.moc"
