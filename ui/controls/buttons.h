// Buttons: buttons with a picture (some of them default buttons) and speed buttons.
#pragma once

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

// A small button for the mouse: picture or caption, a hint, a hand cursor; it
// never takes the focus.
class SpeedButton : public QToolButton {
    Q_OBJECT
  public:
    explicit SpeedButton(QWidget* parent = nullptr);
    void setPicture(const QPixmap& picture);
};

}  // namespace velmoro::ui
