// Recognition of the five accent keys of the Italian keyboard in a key release.
#include "ui/accent_key_code.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <array>

#include "rules/accent_keys.h"
#include "rules/name_text.h"

namespace velmoro::ui {

namespace {

struct AccentKey {
    int windowsCode;
    unsigned xkbKeyCode;  // the key's place: evdev code + 8
    char16_t grave;       // the vowel the key types
    char16_t acute;       // and the one it types with Shift, where accented (é)
};

// On the Italian layout: è/é on AD11, ù on BKSL, ò on AC10, ì on AE12, à on AC11.
constexpr std::array<AccentKey, 5> AccentKeys = {{
    {rules::KeyE, 34, u'\u00e8', u'\u00e9'},
    {rules::KeyU, 51, u'\u00f9', u'\u00f9'},
    {rules::KeyO, 47, u'\u00f2', u'\u00f2'},
    {rules::KeyI, 21, u'\u00ec', u'\u00ec'},
    {rules::KeyA, 48, u'\u00e0', u'\u00e0'},
}};

bool typesVowelOf(const AccentKey& key, QChar typed) {
    const char16_t lower = typed.toLower().unicode();
    return lower == key.grave || lower == key.acute;
}

// A key that typed a letter the name fields write as two (ü on the German key
// of è writes UE): the typing rule has written it, and its release replaces
// nothing.
bool typedTwoLetters(const QKeyEvent& event) {
    const QString text = event.text();
    return text.size() == 1 &&
           rules::TypedNameText(std::u32string(1, text.front().unicode())).size() == 2;
}

// What a press recorded counts as at its release when it typed two letters.
constexpr int NoReplacement = -1;

}  // namespace

NativeKeyCodes platformKeyCodes() {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("windows")) {
        return NativeKeyCodes::WindowsVirtualKey;
    }
    // macOS and the mobile systems number their keys in schemes of their own.
    if (platform == QLatin1String("cocoa") || platform == QLatin1String("ios") ||
        platform == QLatin1String("android")) {
        return NativeKeyCodes::None;
    }
    return NativeKeyCodes::Xkb;
}

int accentKeyCode(const QKeyEvent& event, NativeKeyCodes codes) {
    if (event.isAutoRepeat()) {
        return 0;
    }
    const QString text = event.text();
    // Qt's key of a Latin-1 letter is its capital's code point.
    const QChar qtKey = event.key() > 0 && event.key() <= 0xff ? QChar(event.key()) : QChar();
    for (const AccentKey& key : AccentKeys) {
        const bool byPlace =
            (codes == NativeKeyCodes::Xkb && event.nativeScanCode() == key.xkbKeyCode) ||
            (codes == NativeKeyCodes::WindowsVirtualKey &&
             event.nativeVirtualKey() == quint32(key.windowsCode));
        const bool byVowel = (text.size() == 1 && typesVowelOf(key, text.front())) ||
                             (!qtKey.isNull() && typesVowelOf(key, qtKey));
        if (byPlace || byVowel) {
            return key.windowsCode;
        }
    }
    return 0;
}

AccentKeyWatch::AccentKeyWatch(QObject* parent, NativeKeyCodes codes)
    : QObject(parent), codes_(codes) {}

int AccentKeyWatch::released(const QKeyEvent& event) {
    if (event.isAutoRepeat()) {
        return 0;
    }
    int code = typedTwoLetters(event) ? NoReplacement : accentKeyCode(event, codes_);
    const auto press = pressed_.find(event.nativeScanCode());
    if (press != pressed_.end()) {
        if (code == 0 || press->second == NoReplacement) {
            code = press->second;
        }
        pressed_.erase(press);
    }
    return code == NoReplacement ? 0 : code;
}

bool AccentKeyWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto& press = static_cast<const QKeyEvent&>(*event);
        // A press without a scan code (made by the program) tells nothing of its
        // release, nor does a repeat.
        if (press.nativeScanCode() != 0 && !press.isAutoRepeat()) {
            const int code = typedTwoLetters(press) ? NoReplacement : accentKeyCode(press, codes_);
            if (code != 0) {
                pressed_[press.nativeScanCode()] = code;
            } else {
                pressed_.erase(press.nativeScanCode());
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace velmoro::ui
