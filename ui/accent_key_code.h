// Recognition of the five accent keys of the Italian keyboard in a key release.
#pragma once

#include <QObject>
#include <map>

class QKeyEvent;

namespace velmoro::ui {

// What a key event's native codes mean on the platform in use.
enum class NativeKeyCodes {
    Xkb,                // X11 and Wayland: the scan code is the XKB key code
    WindowsVirtualKey,  // Windows: the virtual key is the layout-independent key code
    None,               // elsewhere (macOS): only the vowel typed counts
};

// The native codes of the platform the program runs on.
NativeKeyCodes platformKeyCodes();

// The Windows key code (186 è, 191 ù, 192 ò, 221 ì, 222 à) of a released accent
// key, or 0 for any other key and for the releases of auto-repeat. A key counts
// by its place on the keyboard or by the accented vowel it typed; no modifier
// is looked at.
int accentKeyCode(const QKeyEvent& event, NativeKeyCodes codes = platformKeyCodes());

// Watches the key presses of the controls it is installed on, so that a key
// whose press typed an accented vowel counts at its release even when the
// release carries neither the vowel nor a known place (as when a tool types
// the vowel through a spare key code and maps that key back before the release).
class AccentKeyWatch : public QObject {
    Q_OBJECT
  public:
    explicit AccentKeyWatch(QObject* parent = nullptr, NativeKeyCodes codes = platformKeyCodes());

    // The code of a released accent key, as accentKeyCode, or the code its
    // press counted as.
    int released(const QKeyEvent& event);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    NativeKeyCodes codes_;
    std::map<unsigned, int> pressed_;  // scan code -> code of the accent key
};

}  // namespace velmoro::ui
