// A fixed-size top-level window: frame, Enter on default buttons, modal showing,
// the exit check of masked edits on mouse presses, the guard against a double
// click working two buttons, and the guarded window events.
#pragma once

#include <QSet>
#include <QWidget>

class QAbstractButton;
class QEventLoop;
class QKeyEvent;

namespace velmoro::ui {

class BitButton;

class FormWindow : public QWidget {
    Q_OBJECT
  public:
    FormWindow(const QString& caption, QSize clientSize);
    ~FormWindow() override;

    // The visible, enabled default button, or none.
    BitButton* visibleDefaultButton() const;

    // Shows the window centred on the screen.
    void showCentered();
    // Shows the window modally and returns when it is hidden again.
    void showModal();
    bool isShownModally() const { return modalLoop_ != nullptr; }
    // A dialog to assistive technology, rather than a frame.
    void setDialog(bool dialog) { dialog_ = dialog; }
    bool isDialog() const { return dialog_; }

    // The default font of the windows: Tahoma at the given character height.
    static QFont tahoma(int pixelSize);

  protected:
    // Called once each time the window becomes active after being shown.
    virtual void windowActivated() {}
    // Called when the window is about to close; clearing canClose keeps it open.
    virtual void closeQuery(bool& canClose) { canClose = true; }

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    bool dispatchEnter(QWidget* receiver, quint64 timestamp);
    bool refusedByExitCheck(QWidget* receiver);
    bool releaseWithoutPress(const QKeyEvent* key);
    void rememberClick(quint64 timestamp);
    bool shownByTheLastClick(const QAbstractButton* button, quint64 timestamp) const;

    QEventLoop* modalLoop_ = nullptr;
    bool dialog_ = false;
    bool activationPending_ = true;
    // Keys pressed in this window and not yet released.
    QSet<quint64> pressedKeys_;
    // The last press of the mouse taken here, and the buttons on show at it.
    bool clicked_ = false;
    quint64 lastClick_ = 0;
    QSet<const QAbstractButton*> buttonsAtLastClick_;
    // The last press that reached the window, and whether it was refused.
    quint64 lastPress_ = 0;
    bool refusedPress_ = false;
};

}  // namespace velmoro::ui
