// The accent keys in the surname, given-name and birthplace fields, through real key events.
#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include "fixture_register.h"

using namespace velmoro::ui;
using namespace velmoro::ui::testing;

class AccentKeysTest : public QObject {
    Q_OBJECT
  private slots:
    void releasedKeyReplacesTheLetterBeforeTheCaret_data();
    void releasedKeyReplacesTheLetterBeforeTheCaret();
    void heldKeyReplacesOnlyTheLastLetter();
    void vowelTypedThroughASpareKeyCountsAtItsRelease();
    void replacementLeavesNothingSelected();
};

void AccentKeysTest::releasedKeyReplacesTheLetterBeforeTheCaret_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<quint32>("scanCode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedCaret");

    QTest::newRow("e grave at the end of a surname")
        << "Cognome"
        << "ROSS" << 4 << 34u << "è" << false << "ROSSE'" << 6;
    QTest::newRow("a grave in the middle of a name: the rest moves one place on")
        << "Nome"
        << "MRIA" << 1 << 48u << "à" << false << "MA'RIA" << 3;
    QTest::newRow("Shift on the key of e grave types e acute: the same replacement")
        << "Cognome"
        << "PERCH" << 5 << 34u << "é" << true << "PERCHE'" << 7;
    QTest::newRow("o grave in a given name")
        << "Nome"
        << "NICOL" << 5 << 47u << "ò" << false << "NICOLO'" << 7;
    QTest::newRow("i grave in a surname") << "Cognome"
                                          << "D" << 1 << 21u << "ì" << false << "DI'" << 3;
    QTest::newRow("u grave in the birthplace")
        << "comune"
        << "CANT" << 4 << 51u << "ù" << false << "CANTU'" << 6;
    QTest::newRow("caret at the very start: the vowel goes in front, caret after it")
        << "Cognome"
        << "ROSSI" << 0 << 48u << "" << false << "A'ROSSI" << 1;
    QTest::newRow("a key that typed nothing replaces the character before the caret")
        << "Nome"
        << "MARIO" << 3 << 34u << "" << false << "MAE'IO" << 4;
    QTest::newRow("apostrophe key of a United States layout")
        << "Cognome"
        << "D" << 1 << 48u << "'" << false << "DA'" << 3;
    QTest::newRow("e grave typed from any other key")
        << "Cognome"
        << "ROSS" << 4 << 200u << "è" << false << "ROSSE'" << 6;
    QTest::newRow("u diaeresis of a German layout on the key of e grave writes UE")
        << "Cognome"
        << "M" << 1 << 34u << "ü" << false << "MUE" << 3;
    QTest::newRow("o diaeresis of a German layout on the key of o grave writes OE")
        << "Nome"
        << "B" << 1 << 47u << "ö" << false << "BOE" << 3;
    QTest::newRow("a diaeresis of a German layout on the key of a grave writes AE")
        << "comune"
        << "B" << 1 << 48u << "ä" << false << "BAE" << 3;
    QTest::newRow("another key leaves the text and the caret alone")
        << "Cognome"
        << "ROSS" << 4 << 26u << "e" << false << "ROSSE" << 5;
}

void AccentKeysTest::releasedKeyReplacesTheLetterBeforeTheCaret() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(quint32, scanCode);
    QFETCH(QString, typed);
    QFETCH(bool, shift);
    QFETCH(QString, expected);
    QFETCH(int, expectedCaret);

    RegisterWindows windows;
    QVERIFY(windows.started);
    auto* edit = windows.form1->findChild<UpperCaseEdit*>(field);
    QVERIFY(edit != nullptr);
    edit->setFocus();
    edit->setText(text);
    edit->setCursorPosition(caret);

    StrikeNativeKey(edit, scanCode, typed, shift);

    QCOMPARE(edit->text(), expected);
    QCOMPARE(edit->cursorPosition(), expectedCaret);
    QVERIFY(windows.boxes.failures.isEmpty());
}

void AccentKeysTest::heldKeyReplacesOnlyTheLastLetter() {
    RegisterWindows windows;
    QVERIFY(windows.started);
    UpperCaseEdit* edit = windows.form1->Cognome;
    edit->setFocus();
    TypeText(edit, QStringLiteral("ROSS"));
    // X11 repeats a held key as pairs of press and release marked as repeats.
    SendNativeKey(edit, QEvent::KeyPress, 34, QStringLiteral("è"), false, false);
    for (int repeat = 0; repeat < 2; ++repeat) {
        SendNativeKey(edit, QEvent::KeyRelease, 34, QStringLiteral("è"), false, true);
        SendNativeKey(edit, QEvent::KeyPress, 34, QStringLiteral("è"), false, true);
    }
    QCOMPARE(edit->text(), QStringLiteral("ROSSÈÈÈ"));
    SendNativeKey(edit, QEvent::KeyRelease, 34, QStringLiteral("è"), false, false);

    QCOMPARE(edit->text(), QStringLiteral("ROSSÈÈE'"));
    QCOMPARE(edit->cursorPosition(), 8);
}

void AccentKeysTest::vowelTypedThroughASpareKeyCountsAtItsRelease() {
    RegisterWindows windows;
    QVERIFY(windows.started);
    UpperCaseEdit* edit = windows.form1->Cognome;
    edit->setFocus();
    TypeText(edit, QStringLiteral("DE ANDR"));
    // What X11 delivers when a tool maps key code 8 to è for one stroke.
    SendNativeKey(edit, QEvent::KeyPress, 8, QStringLiteral("è"), false, false);
    SendNativeKey(edit, QEvent::KeyRelease, 8, QString(), false, false);

    QCOMPARE(edit->text(), QStringLiteral("DE ANDRE'"));
    QCOMPARE(edit->cursorPosition(), 9);
}

void AccentKeysTest::replacementLeavesNothingSelected() {
    RegisterWindows windows;
    QVERIFY(windows.started);
    UpperCaseEdit* edit = windows.form1->Nome;
    edit->setFocus();
    edit->setText(QStringLiteral("NICOLO"));
    edit->setSelection(3, 3);
    QVERIFY(edit->hasSelectedText());

    StrikeNativeKey(edit, 47, QString());

    QCOMPARE(edit->text(), QStringLiteral("NICOLO'"));
    QCOMPARE(edit->cursorPosition(), 7);
    QVERIFY(!edit->hasSelectedText());
}

QTEST_MAIN(AccentKeysTest)
#include "test_accent_keys.moc"
