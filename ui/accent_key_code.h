// Recognition of the five accent keys of the Italian keyboard in a key release.
#pragma once

class QKeyEvent;

namespace velmoro::ui {

// What a key event's native codes mean on the platform in use.
enum class NativeKeyCodes {
    Xkb,                // X11 and Wayland: the scan code is the XKB key code
    WindowsVirtualKey,  // Windows: the virtual key is the layout-independent key code
};

// The native codes of the platform the program runs on.
NativeKeyCodes platformKeyCodes();

// The Windows key code (186 è, 191 ù, 192 ò, 221 ì, 222 à) of a released accent
// key, or 0 for any other key and for the releases of auto-repeat. A key counts
// by its place on the keyboard or by the accented vowel it typed; no modifier
// is looked at.
int accentKeyCode(const QKeyEvent& event, NativeKeyCodes codes = platformKeyCodes());

}  // namespace velmoro::ui
