// Which key releases count as the accent keys, through real key events.
#include <QKeyEvent>
#include <QTest>

#include "rules/accent_keys.h"
#include "ui/accent_key_code.h"

using velmoro::ui::accentKeyCode;
using velmoro::ui::NativeKeyCodes;

Q_DECLARE_METATYPE(velmoro::ui::NativeKeyCodes)

class AccentKeyCodeTest : public QObject {
    Q_OBJECT
  private slots:
    void releasedKeyGivesItsCode_data();
    void releasedKeyGivesItsCode();
    void autoRepeatReleaseCountsForNothing();
    void releaseCountsAsTheKeyItsPressWas_data();
    void releaseCountsAsTheKeyItsPressWas();
};

void AccentKeyCodeTest::releasedKeyGivesItsCode_data() {
    QTest::addColumn<NativeKeyCodes>("codes");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("scanCode");
    QTest::addColumn<quint32>("virtualKey");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<int>("expected");

    const auto xkb = NativeKeyCodes::Xkb;
    const auto win = NativeKeyCodes::WindowsVirtualKey;
    using namespace velmoro::rules;

    // The Italian layout's own keys, as X11 reports them.
    QTest::newRow("key of e grave on the Italian layout")
        << xkb << int(Qt::Key_Egrave) << "è" << 34u << 0xe8u << false << KeyE;
    QTest::newRow("key of e grave with Shift types e acute")
        << xkb << int(Qt::Key_Eacute) << "é" << 34u << 0xe9u << true << KeyE;
    QTest::newRow("key of u grave")
        << xkb << int(Qt::Key_Ugrave) << "ù" << 51u << 0xf9u << false << KeyU;
    QTest::newRow("key of o grave")
        << xkb << int(Qt::Key_Ograve) << "ò" << 47u << 0xf2u << false << KeyO;
    QTest::newRow("key of i grave")
        << xkb << int(Qt::Key_Igrave) << "ì" << 21u << 0xecu << false << KeyI;
    QTest::newRow("key of a grave")
        << xkb << int(Qt::Key_Agrave) << "à" << 48u << 0xe0u << false << KeyA;
    QTest::newRow("key of a grave with Shift types a degree sign")
        << xkb << int(Qt::Key_degree) << "°" << 48u << 0xb0u << true << KeyA;

    // The same places on a United States layout type other characters.
    QTest::newRow("apostrophe key of a US layout counts as a grave")
        << xkb << int(Qt::Key_Apostrophe) << "'" << 48u << 0x27u << false << KeyA;
    QTest::newRow("left bracket key of a US layout counts as e grave")
        << xkb << int(Qt::Key_BracketLeft) << "[" << 34u << 0x5bu << false << KeyE;
    QTest::newRow("braces with Shift on a US layout still count")
        << xkb << int(Qt::Key_BraceLeft) << "{" << 34u << 0x7bu << true << KeyE;
    QTest::newRow("equals key of a US layout counts as i grave")
        << xkb << int(Qt::Key_Equal) << "=" << 21u << 0x3du << false << KeyI;

    // An accented vowel typed from any other key counts by the vowel.
    QTest::newRow("e grave from another key")
        << xkb << int(Qt::Key_Egrave) << "è" << 200u << 0xe8u << false << KeyE;
    QTest::newRow("capital e acute from another key")
        << xkb << int(Qt::Key_Eacute) << "É" << 201u << 0xc9u << true << KeyE;
    QTest::newRow("u grave by its Qt key alone")
        << xkb << int(Qt::Key_Ugrave) << "" << 0u << 0u << false << KeyU;
    QTest::newRow("capital a grave by its text alone")
        << xkb << int(Qt::Key_unknown) << "À" << 0u << 0u << false << KeyA;

    // Keys that are none of the five.
    QTest::newRow("plain letter") << xkb << int(Qt::Key_E) << "e" << 26u << 0x65u << false << 0;
    QTest::newRow("Shift alone") << xkb << int(Qt::Key_Shift) << "" << 50u << 0xffe1u << true << 0;
    QTest::newRow("Tab") << xkb << int(Qt::Key_Tab) << "\t" << 23u << 0xff09u << false << 0;
    QTest::newRow("a circumflex is no accent key")
        << xkb << int(Qt::Key_Acircumflex) << "â" << 202u << 0xe2u << false << 0;
    QTest::newRow("an X11 key symbol equal to a Windows code counts for nothing")
        << xkb << int(Qt::Key_unknown) << "" << 90u << 222u << false << 0;

    // Windows: the virtual key is the key's code whatever the layout.
    QTest::newRow("Windows virtual key of e grave")
        << win << int(Qt::Key_Egrave) << "è" << 0x1au << 186u << false << KeyE;
    QTest::newRow("Windows virtual key of a grave on a US layout")
        << win << int(Qt::Key_Apostrophe) << "'" << 0x28u << 222u << false << KeyA;
    QTest::newRow("Windows virtual key of o grave with Shift")
        << win << int(Qt::Key_Ccedilla) << "ç" << 0x27u << 192u << true << KeyO;
    QTest::newRow("Windows virtual key of u grave")
        << win << int(Qt::Key_Ugrave) << "ù" << 0x2bu << 191u << false << KeyU;
    QTest::newRow("Windows virtual key of i grave")
        << win << int(Qt::Key_Igrave) << "ì" << 0x0du << 221u << false << KeyI;
    QTest::newRow("macOS key code 34, the key of i, is no accent key")
        << NativeKeyCodes::None << int(Qt::Key_I) << "i" << 34u << 0x69u << false << 0;
    QTest::newRow("macOS: e grave counts by the vowel")
        << NativeKeyCodes::None << int(Qt::Key_Egrave) << "è" << 33u << 0xe8u << false << KeyE;
    QTest::newRow("Windows scan code 34 is no accent key")
        << win << int(Qt::Key_G) << "g" << 34u << 0x47u << false << 0;
}

void AccentKeyCodeTest::releasedKeyGivesItsCode() {
    QFETCH(NativeKeyCodes, codes);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(quint32, scanCode);
    QFETCH(quint32, virtualKey);
    QFETCH(bool, shift);
    QFETCH(int, expected);

    const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
    const QKeyEvent release(QEvent::KeyRelease, key, modifiers, scanCode, virtualKey,
                            shift ? 1u : 0u, text);
    QCOMPARE(accentKeyCode(release, codes), expected);
}

void AccentKeyCodeTest::autoRepeatReleaseCountsForNothing() {
    const QKeyEvent repeated(QEvent::KeyRelease, Qt::Key_Egrave, Qt::NoModifier, 34, 0xe8, 0,
                             QStringLiteral("è"), true);
    QCOMPARE(accentKeyCode(repeated, NativeKeyCodes::Xkb), 0);
    const QKeyEvent last(QEvent::KeyRelease, Qt::Key_Egrave, Qt::NoModifier, 34, 0xe8, 0,
                         QStringLiteral("è"), false);
    QCOMPARE(accentKeyCode(last, NativeKeyCodes::Xkb), velmoro::rules::KeyE);
}

using velmoro::ui::AccentKeyWatch;

void AccentKeyCodeTest::releaseCountsAsTheKeyItsPressWas_data() {
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<bool>("repeats");
    QTest::addColumn<QString>("releasedText");
    QTest::addColumn<int>("expected");

    // A tool that types through spare key code 8 maps it back before the
    // release, which then carries no key and no text.
    QTest::newRow("vowel typed through a spare key") << "è" << false << "" << velmoro::rules::KeyE;
    QTest::newRow("vowel held through a spare key") << "à" << true << "" << velmoro::rules::KeyA;
    QTest::newRow("plain letter typed through a spare key") << "a" << false << "" << 0;
    QTest::newRow("release that names its own vowel")
        << "x" << false << "ù" << velmoro::rules::KeyU;
}

void AccentKeyCodeTest::releaseCountsAsTheKeyItsPressWas() {
    QFETCH(QString, pressed);
    QFETCH(bool, repeats);
    QFETCH(QString, releasedText);
    QFETCH(int, expected);

    QObject field;
    AccentKeyWatch watch(nullptr, NativeKeyCodes::Xkb);
    field.installEventFilter(&watch);
    const int key = pressed.front().toUpper().unicode();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, 8, 0, 0, pressed);
    QCoreApplication::sendEvent(&field, &press);
    if (repeats) {
        const QKeyEvent repeatedRelease(QEvent::KeyRelease, key, Qt::NoModifier, 8, 0, 0, pressed,
                                        true);
        QCOMPARE(watch.released(repeatedRelease), 0);
        QKeyEvent repeatedPress(QEvent::KeyPress, key, Qt::NoModifier, 8, 0, 0, pressed, true);
        QCoreApplication::sendEvent(&field, &repeatedPress);
    }
    const int releasedKey = releasedText.isEmpty() ? 0 : releasedText.front().toUpper().unicode();
    const QKeyEvent release(QEvent::KeyRelease, releasedKey, Qt::NoModifier, 8, 0, 0, releasedText);
    QCOMPARE(watch.released(release), expected);
    // The press is forgotten at its release.
    QCOMPARE(watch.released(release), releasedText.isEmpty() ? 0 : expected);
}

QTEST_GUILESS_MAIN(AccentKeyCodeTest)
#include "test_accent_key_code.moc"
