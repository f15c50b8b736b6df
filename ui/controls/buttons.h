// Buttons: buttons with a picture (some of them default buttons) and speed buttons.
#pragma once

#include <QKeySequence>
#include <QPushButton>
#include <QToolButton>

namespace velmoro::ui {

// A button with a picture and a caption. A default button is worked by Enter
// when it is the visible default button of its window (see FormWindow); a
// closing button closes its window when clicked.
class BitButton : public QPushButton {
    Q_OBJECT
  public:
    BitButton(const QString& caption, const QPixmap& picture, QWidget* parent = nullptr);

    void setDefaultButton(bool on) { setDefault(on); }
    bool isDefaultButton() const { return isDefault(); }
    void setClosesWindow(bool on) { closesWindow_ = on; }
    bool closesWindow() const { return closesWindow_; }

    void setVisible(bool visible) override;

  private:
    bool closesWindow_ = false;
};

// A small button: picture or caption, a hint, a hand cursor; it never takes the
// focus. A key, when it has one, works it while it is on show in the active
// window, and the hint names the key.
class SpeedButton : public QToolButton {
    Q_OBJECT
  public:
    explicit SpeedButton(QWidget* parent = nullptr);
    void setPicture(const QPixmap& picture);
    // The hint, which also names the button for assistive technology.
    void setHint(const QString& hint, const QKeySequence& key = QKeySequence());
    QKeySequence key() const { return key_; }

  private:
    QKeySequence key_;
};

}  // namespace velmoro::ui
