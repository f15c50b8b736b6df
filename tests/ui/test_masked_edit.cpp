// The masked edit: text form of its masks, typing, and the exit check.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "ui/controls/buttons.h"
#include "ui/controls/edits.h"
#include "ui/controls/form_window.h"
#include "ui/controls/masked_edit.h"
#include "windows_fixture.h"

using namespace velmoro::ui;

namespace {

const QString kDateMask = QStringLiteral("!99/99/0000;1;_");
const QString kCodeMask = QStringLiteral(">LLLLLLccLccLcccL;1;_");
const QString kVatMask = QStringLiteral("00000000000;1;_");
const QString kRefused = QStringLiteral("Invalid input value.  Use escape key to abandon changes.");

// A window with the masked field, another field and two buttons, one of them
// the default button.
struct MaskWindow {
    explicit MaskWindow(const QString& mask) {
        testing::PrepareOnce();
        window.setObjectName(QStringLiteral("window"));
        edit = new MaskedEdit(mask, &window);
        edit->setObjectName(QStringLiteral("edit"));
        edit->setGeometry(10, 10, 200, 21);
        other = new UpperCaseEdit(&window);
        other->setObjectName(QStringLiteral("other"));
        other->setGeometry(10, 40, 200, 21);
        defaultButton = new BitButton(QStringLiteral("Verifica"), QPixmap(), &window);
        defaultButton->setGeometry(10, 70, 75, 25);
        defaultButton->setDefaultButton(true);
        button = new BitButton(QStringLiteral("Chiudi"), QPixmap(), &window);
        button->setGeometry(100, 70, 75, 25);
        window.showCentered();
        active = QTest::qWaitForWindowActive(&window);
        edit->setFocus();
    }
    testing::CapturedBoxes boxes;
    FormWindow window{QStringLiteral("prova"), QSize(220, 110)};
    MaskedEdit* edit;
    UpperCaseEdit* other;
    BitButton* defaultButton;
    BitButton* button;
    bool active = false;
};

}  // namespace

class MaskedEditTest : public QObject {
    Q_OBJECT
  private slots:
    void typedTextReadsThroughTheMask_data();
    void typedTextReadsThroughTheMask();
    void backspaceAndDeleteClearPositions();
    void pasteIsFilteredThroughTheMask();
    void copyAndCutTakeTheSelectionWithBlanks();
    void programTextFillsPositions();
    void editMenuReadsItalianAndPastesThroughTheMask();

    void leavingIncompleteEditedFieldIsRefused_data();
    void leavingIncompleteEditedFieldIsRefused();
    void emptiedFirstPositionIsRefused();
    void escapeGivesBackTheEntryText();
    void untouchedFieldLeavesWithoutCheck();
    void completeFieldLeaves();
    void enterWorksDefaultButtonWithoutCheck();
    void refusedClickDoesNotRunTheButton();
    void acceptedClickRunsTheButton();
    void anotherWindowTakingFocusRunsNoCheck();
};

void MaskedEditTest::typedTextReadsThroughTheMask_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty date") << kDateMask << QString() << QStringLiteral("  /  /    ")
                                << QStringLiteral("__/__/____");
    QTest::newRow("full date skips the separators")
        << kDateMask << QStringLiteral("01021980") << QStringLiteral("01/02/1980")
        << QStringLiteral("01/02/1980");
    QTest::newRow("typed separator leaves optional digits as leading blanks")
        << kDateMask << QStringLiteral("5/3/1980") << QStringLiteral(" 5/ 3/1980")
        << QStringLiteral("5_/3_/1980");
    QTest::newRow("blanks typed into optional digits leave them unfilled")
        << kDateMask << QStringLiteral(" 5 3") << QStringLiteral(" 5/ 3/    ")
        << QStringLiteral("_5/_3/____");
    QTest::newRow("blank refused where a digit is required")
        << kDateMask << QStringLiteral("0102 1980") << QStringLiteral("01/02/1980")
        << QStringLiteral("01/02/1980");
    QTest::newRow("letters refused in a date")
        << kDateMask << QStringLiteral("a1b2") << QStringLiteral("12/  /    ")
        << QStringLiteral("12/__/____");
    QTest::newRow("empty code") << kCodeMask << QString() << QString(16, QLatin1Char(' '))
                                << QString(16, QLatin1Char('_'));
    QTest::newRow("code upper-cased")
        << kCodeMask << QStringLiteral("rssmra80a01h501u") << QStringLiteral("RSSMRA80A01H501U")
        << QStringLiteral("RSSMRA80A01H501U");
    QTest::newRow("accented letters fill letter positions")
        << kCodeMask << QStringLiteral("àèìòùé") << QStringLiteral("ÀÈÌÒÙÉ          ")
        << QStringLiteral("ÀÈÌÒÙÉ__________");
    QTest::newRow("digit refused where a letter is required")
        << kCodeMask << QStringLiteral("1a") << QStringLiteral("A               ")
        << QStringLiteral("A_______________");
    QTest::newRow("optional positions take letters and digits")
        << kCodeMask << QStringLiteral("abcdefLMn") << QStringLiteral("ABCDEFLMN       ")
        << QStringLiteral("ABCDEFLMN_______");
    QTest::newRow("blank typed into an optional position")
        << kCodeMask << QStringLiteral("abcdef 8a") << QStringLiteral("ABCDEF 8A       ")
        << QStringLiteral("ABCDEF 8A_______");
    QTest::newRow("character outside Windows-1252 refused in an optional position")
        << kCodeMask << QStringLiteral("abcdef\u0142x") << QStringLiteral("ABCDEFX         ")
        << QStringLiteral("ABCDEFX_________");
    QTest::newRow("typing stops at the end")
        << kVatMask << QStringLiteral("123456789012345") << QStringLiteral("12345678901")
        << QStringLiteral("12345678901");
    QTest::newRow("lower case, then case kept")
        << QStringLiteral("<ll<>ll;1;_") << QStringLiteral("ABcD") << QStringLiteral("abcD")
        << QStringLiteral("abcD");
    QTest::newRow("letter or digit, then digit or sign")
        << QStringLiteral("AA##;1;_") << QStringLiteral("x1a-5") << QStringLiteral("x1-5")
        << QStringLiteral("x1-5");
    QTest::newRow("escaped literal left out of the text")
        << QStringLiteral("00\\-00;0;*") << QStringLiteral("123") << QStringLiteral("123 ")
        << QStringLiteral("12-3*");
    QTest::newRow("number with letters")
        << kVatMask << QStringLiteral("12a3") << QStringLiteral("123        ")
        << QStringLiteral("123________");
}

void MaskedEditTest::typedTextReadsThroughTheMask() {
    QFETCH(QString, mask);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    MaskWindow w(mask);
    QVERIFY(w.active);
    w.edit->setCursorPosition(0);
    testing::TypeText(w.edit, typed);
    QCOMPARE(w.edit->text(), text);
    QCOMPARE(w.edit->QLineEdit::text(), shown);
    QCOMPARE(w.edit->isEditedByUser(), !typed.isEmpty());
}

void MaskedEditTest::backspaceAndDeleteClearPositions() {
    MaskWindow w(kDateMask);
    QVERIFY(w.active);
    w.edit->setCursorPosition(0);
    QTest::keyClicks(w.edit, QStringLiteral("01021980"));
    QTest::keyClick(w.edit, Qt::Key_Backspace);
    QCOMPARE(w.edit->text(), QStringLiteral("01/02/198 "));
    w.edit->setCursorPosition(6);
    QTest::keyClick(w.edit, Qt::Key_Backspace);  // passes over the separator
    QCOMPARE(w.edit->text(), QStringLiteral("01/ 0/198 "));
    QCOMPARE(w.edit->cursorPosition(), 4);
    w.edit->setCursorPosition(0);
    QTest::keyClick(w.edit, Qt::Key_Delete);
    QCOMPARE(w.edit->text(), QStringLiteral(" 1/ 0/198 "));
    w.edit->setSelection(0, 10);
    QTest::keyClick(w.edit, Qt::Key_Delete);
    QCOMPARE(w.edit->text(), QStringLiteral("  /  /    "));
    QCOMPARE(w.edit->QLineEdit::text(), QStringLiteral("__/__/____"));
    QTest::keyClicks(w.edit, QStringLiteral("7"));
    QCOMPARE(w.edit->cursorPosition(), 1);
    QTest::keyClick(w.edit, Qt::Key_Backspace);  // clears the first position
    QCOMPARE(w.edit->text(), QStringLiteral("  /  /    "));
    QCOMPARE(w.edit->cursorPosition(), 0);
}

void MaskedEditTest::pasteIsFilteredThroughTheMask() {
    MaskWindow w(kDateMask);
    QVERIFY(w.active);
    QApplication::clipboard()->setText(QStringLiteral("15/08/1975"));
    w.edit->setCursorPosition(0);
    QTest::keyClick(w.edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.edit->text(), QStringLiteral("15/08/1975"));
    QVERIFY(w.edit->isEditedByUser());

    MaskWindow code(kCodeMask);
    QVERIFY(code.active);
    QApplication::clipboard()->setText(QStringLiteral("rss-mra\n80a"));
    code.edit->setCursorPosition(0);
    QTest::keyClick(code.edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(code.edit->text(), QStringLiteral("RSSMRA80A       "));
    QCOMPARE(code.edit->cursorPosition(), 9);

    // Blanks clear optional digits; what the mask refuses leaves the caret.
    QApplication::clipboard()->setText(QStringLiteral(" 5/ 3/1980"));
    w.edit->setCursorPosition(0);
    QTest::keyClick(w.edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.edit->text(), QStringLiteral(" 5/ 3/1980"));
    QCOMPARE(w.edit->QLineEdit::text(), QStringLiteral("_5/_3/1980"));
    QApplication::clipboard()->setText(QStringLiteral("abc"));
    w.edit->setCursorPosition(0);
    QTest::keyClick(w.edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.edit->text(), QStringLiteral(" 5/ 3/1980"));
    QCOMPARE(w.edit->cursorPosition(), 0);
}

void MaskedEditTest::copyAndCutTakeTheSelectionWithBlanks() {
    MaskWindow w(kDateMask);
    QVERIFY(w.active);
    w.edit->setCursorPosition(0);
    QTest::keyClicks(w.edit, QStringLiteral("0102"));
    w.edit->selectAll();
    QTest::keyClick(w.edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("01/02/    "));

    // Without a selection neither touches the clipboard or the field.
    QApplication::clipboard()->setText(QStringLiteral("prima"));
    w.edit->setCursorPosition(4);
    QTest::keyClick(w.edit, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(w.edit, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("prima"));
    QCOMPARE(w.edit->text(), QStringLiteral("01/02/    "));
    QCOMPARE(w.edit->cursorPosition(), 4);

    w.edit->setSelection(1, 3);
    QTest::keyClick(w.edit, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1/0"));
    QCOMPARE(w.edit->text(), QStringLiteral(" 0/ 2/    "));
    QCOMPARE(w.edit->QLineEdit::text(), QStringLiteral("0_/_2/____"));
    QCOMPARE(w.edit->cursorPosition(), 1);
}

void MaskedEditTest::programTextFillsPositions() {
    MaskWindow w(kCodeMask);
    QVERIFY(w.active);
    w.edit->setText(QStringLiteral("rssmra80a01h501u"));
    QCOMPARE(w.edit->text(), QStringLiteral("RSSMRA80A01H501U"));
    QVERIFY(!w.edit->isEditedByUser());
    w.edit->setText(QStringLiteral("1ssmra80a01h501u"));  // a digit where a letter goes
    QCOMPARE(w.edit->text(), QStringLiteral(" SSMRA80A01H501U"));
    QCOMPARE(w.edit->QLineEdit::text(), QStringLiteral("_SSMRA80A01H501U"));
    w.edit->clear();
    QCOMPARE(w.edit->text(), QString(16, QLatin1Char(' ')));
}

void MaskedEditTest::editMenuReadsItalianAndPastesThroughTheMask() {
    MaskWindow w(kDateMask);
    QVERIFY(w.active);
    QApplication::clipboard()->setText(QStringLiteral("x15/08/1975"));
    w.edit->setCursorPosition(0);
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5),
                              w.edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(w.edit, &request);
    auto* menu = w.edit->findChild<QMenu*>();
    QVERIFY(menu != nullptr);
    QStringList texts;
    QAction* paste = nullptr;
    for (QAction* action : menu->actions()) {
        texts.append(action->text().section(QLatin1Char('\t'), 0, 0));
        if (texts.back() == QLatin1String("&Incolla")) {
            paste = action;
        }
    }
    QCOMPARE(texts, QStringList({"Ann&ulla", "&Rifai", "", "&Taglia", "&Copia", "&Incolla",
                                 "Elimina", "", "Seleziona tutto"}));
    QVERIFY(paste != nullptr);
    paste->trigger();
    menu->close();
    QCOMPARE(w.edit->text(), QStringLiteral("15/08/1975"));
    QCOMPARE(w.edit->QLineEdit::text(), QStringLiteral("15/08/1975"));
}

void MaskedEditTest::leavingIncompleteEditedFieldIsRefused_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("failingPosition");
    QTest::newRow("date without its year") << kDateMask << QStringLiteral("0102") << 6;
    QTest::newRow("date with three year digits") << kDateMask << QStringLiteral("0102198") << 9;
    QTest::newRow("code missing its check letter")
        << kCodeMask << QStringLiteral("RSSMRA80A01H501") << 15;
    QTest::newRow("code with a gap among letters") << kCodeMask << QStringLiteral("RSS") << 3;
    QTest::newRow("number of ten digits") << kVatMask << QStringLiteral("1234567890") << 10;
}

void MaskedEditTest::leavingIncompleteEditedFieldIsRefused() {
    QFETCH(QString, mask);
    QFETCH(QString, typed);
    QFETCH(int, failingPosition);
    MaskWindow w(mask);
    QVERIFY(w.active);
    w.edit->setCursorPosition(0);
    QTest::keyClicks(w.edit, typed);
    QTest::keyClick(w.edit, Qt::Key_Tab);
    QVERIFY(w.edit->hasFocus());
    QCOMPARE(w.boxes.failures, QStringList{kRefused});
    QCOMPARE(w.edit->cursorPosition(), failingPosition);

    // A click on another field is refused the same way.
    QTest::mouseClick(w.other, Qt::LeftButton);
    QVERIFY(w.edit->hasFocus());
    QCOMPARE(w.boxes.failures.size(), 2);
}

void MaskedEditTest::emptiedFirstPositionIsRefused() {
    MaskWindow w(kVatMask);
    QVERIFY(w.active);
    w.edit->setCursorPosition(0);
    QTest::keyClicks(w.edit, QStringLiteral("12345678903"));
    w.edit->setCursorPosition(0);
    QTest::keyClick(w.edit, Qt::Key_Delete);
    QCOMPARE(w.edit->text(), QStringLiteral(" 2345678903"));
    w.edit->setCursorPosition(5);
    QTest::keyClick(w.edit, Qt::Key_Tab);
    QVERIFY(w.edit->hasFocus());
    QCOMPARE(w.boxes.failures, QStringList{kRefused});
    QCOMPARE(w.edit->cursorPosition(), 0);
}

void MaskedEditTest::escapeGivesBackTheEntryText() {
    MaskWindow w(kDateMask);
    QVERIFY(w.active);
    w.edit->setText(QStringLiteral("01/02/1980"));
    w.other->setFocus();
    w.edit->setFocus();
    w.edit->setSelection(0, 10);
    QTest::keyClicks(w.edit, QStringLiteral("0304"));
    QCOMPARE(w.edit->text(), QStringLiteral("03/04/    "));
    QTest::keyClick(w.edit, Qt::Key_Escape);
    QCOMPARE(w.edit->text(), QStringLiteral("01/02/1980"));
    QTest::keyClick(w.edit, Qt::Key_Tab);
    QVERIFY(w.other->hasFocus());
    QVERIFY(w.boxes.failures.isEmpty());
}

void MaskedEditTest::untouchedFieldLeavesWithoutCheck() {
    MaskWindow w(kVatMask);
    QVERIFY(w.active);
    QTest::keyClick(w.edit, Qt::Key_Right);   // moving the caret edits nothing
    QTest::keyClick(w.edit, Qt::Key_Delete);  // nor does clearing empty positions
    QTest::keyClick(w.edit, Qt::Key_Backspace);
    QTest::keyClick(w.edit, Qt::Key_Tab);
    QVERIFY(w.other->hasFocus());
    QVERIFY(w.boxes.failures.isEmpty());
}

void MaskedEditTest::completeFieldLeaves() {
    MaskWindow w(kDateMask);
    QVERIFY(w.active);
    w.edit->setCursorPosition(0);
    QTest::keyClicks(w.edit, QStringLiteral("1/2/1999"));
    QTest::keyClick(w.edit, Qt::Key_Tab);
    QVERIFY(w.other->hasFocus());
    QVERIFY(w.boxes.failures.isEmpty());
    QCOMPARE(w.edit->text(), QStringLiteral(" 1/ 2/1999"));
}

void MaskedEditTest::enterWorksDefaultButtonWithoutCheck() {
    MaskWindow w(kVatMask);
    QVERIFY(w.active);
    QSignalSpy clicks(w.defaultButton, &QPushButton::clicked);
    w.edit->setCursorPosition(0);
    QTest::keyClicks(w.edit, QStringLiteral("123"));
    QTest::keyClick(w.edit, Qt::Key_Return);
    QCOMPARE(clicks.size(), 1);
    QVERIFY(w.edit->hasFocus());
    QVERIFY(w.boxes.failures.isEmpty());
}

void MaskedEditTest::refusedClickDoesNotRunTheButton() {
    MaskWindow w(kVatMask);
    QVERIFY(w.active);
    QSignalSpy clicks(w.button, &QPushButton::clicked);
    w.edit->setCursorPosition(0);
    QTest::keyClicks(w.edit, QStringLiteral("123"));
    QTest::mouseClick(w.button, Qt::LeftButton);
    QCOMPARE(clicks.size(), 0);
    QVERIFY(w.edit->hasFocus());
    QCOMPARE(w.boxes.failures, QStringList{kRefused});
    QCOMPARE(w.edit->cursorPosition(), 3);
}

void MaskedEditTest::acceptedClickRunsTheButton() {
    MaskWindow w(kVatMask);
    QVERIFY(w.active);
    QSignalSpy clicks(w.button, &QPushButton::clicked);
    w.edit->setCursorPosition(0);
    QTest::keyClicks(w.edit, QStringLiteral("12345678903"));
    QTest::mouseClick(w.button, Qt::LeftButton);
    QCOMPARE(clicks.size(), 1);
    QVERIFY(w.button->hasFocus());
    QVERIFY(w.boxes.failures.isEmpty());
}

void MaskedEditTest::anotherWindowTakingFocusRunsNoCheck() {
    MaskWindow w(kDateMask);
    QVERIFY(w.active);
    QSignalSpy left(w.edit, &MaskedEdit::focusLeft);
    w.edit->setCursorPosition(0);
    QTest::keyClicks(w.edit, QStringLiteral("01"));
    FormWindow other(QStringLiteral("altra"), QSize(100, 50));
    other.showCentered();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(w.boxes.failures.isEmpty());
    QCOMPARE(left.size(), 0);
    other.hide();
    w.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QVERIFY(w.edit->hasFocus());
    QCOMPARE(w.edit->text(), QStringLiteral("01/  /    "));
}

QTEST_MAIN(MaskedEditTest)
#include "test_masked_edit.moc"
