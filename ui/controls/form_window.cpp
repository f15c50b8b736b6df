// The window base: frame settings, keyboard and focus rules, modal loop.
#include "ui/controls/form_window.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QStyleHints>
#include <QTextEdit>
#include <QWindow>

#include "ui/controls/buttons.h"
#include "ui/controls/failure.h"
#include "ui/controls/masked_edit.h"

namespace velmoro::ui {

namespace {

// The physical key where the platform tells it, else Qt's key.
quint64 KeyIdentity(const QKeyEvent* key) {
    return key->nativeScanCode() != 0 ? (quint64{1} << 32) | key->nativeScanCode()
                                      : static_cast<quint32>(key->key());
}

}  // namespace

// A fixed single border; the title bar has the system menu and the minimise,
// maximise and close buttons (maximising leaves the fixed size as it is).
FormWindow::FormWindow(const QString& caption, QSize clientSize)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                           Qt::WindowCloseButtonHint) {
    setWindowTitle(caption);
    setFixedSize(clientSize);
    setFont(tahoma(11));
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::Button));
    setPalette(p);
    setAutoFillBackground(true);
    qApp->installEventFilter(this);
}

FormWindow::~FormWindow() {
    qApp->removeEventFilter(this);
}

QFont FormWindow::tahoma(int pixelSize) {
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}

BitButton* FormWindow::visibleDefaultButton() const {
    for (BitButton* button : findChildren<BitButton*>()) {
        if (button->isDefaultButton() && button->isVisible() && button->isEnabled()) {
            return button;
        }
    }
    return nullptr;
}

void FormWindow::showCentered() {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
    activateWindow();
}

void FormWindow::showModal() {
    const QPointer<QWidget> opener = QApplication::activeWindow();
    setWindowModality(Qt::ApplicationModal);
    showCentered();
    QEventLoop loop;
    modalLoop_ = &loop;
    loop.exec(QEventLoop::DialogExec);
    modalLoop_ = nullptr;
    // The window that opened this one takes the keys again, with its focus as it was.
    if (opener != nullptr && opener->isVisible()) {
        opener->activateWindow();
    }
}

bool FormWindow::event(QEvent* event) {
    // Shown by the program, not brought back from the task bar.
    if (event->type() == QEvent::Show && !event->spontaneous()) {
        activationPending_ = true;
    }
    if (event->type() == QEvent::WindowActivate && activationPending_) {
        activationPending_ = false;
        const bool handled = QWidget::event(event);
        Guarded([this] { windowActivated(); });
        return handled;
    }
    return QWidget::event(event);
}

void FormWindow::closeEvent(QCloseEvent* event) {
    bool canClose = true;
    Guarded([&] { closeQuery(canClose); });
    if (canClose) {
        event->accept();
    } else {
        event->ignore();
    }
}

void FormWindow::hideEvent(QHideEvent* event) {
    Guarded([&] {
        QWidget::hideEvent(event);
        // Minimising is no closing: only a hide by the program ends the modal loop.
        if (modalLoop_ != nullptr && !event->spontaneous()) {
            modalLoop_->quit();
        }
    });
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    bool consumed = false;
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
        watched->isWindowType() && watched == windowHandle()) {
        // Presses are judged as they reach the window, before Qt moves the focus.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        QWidget* receiver = childAt(mouse->position().toPoint());
        // The double click that Qt makes of a refused press is that same press:
        // refused again, without a second report.
        if (type == QEvent::MouseButtonDblClick && refusedPress_ &&
            mouse->timestamp() == lastPress_) {
            return true;
        }
        Guarded([&] {
            QWidget* target = receiver != nullptr ? receiver : this;
            const QAbstractButton* button = nullptr;
            for (QWidget* w = target; w != nullptr && w != this; w = w->parentWidget()) {
                if ((button = qobject_cast<QAbstractButton*>(w)) != nullptr) {
                    break;
                }
            }
            consumed = (button != nullptr && shownByTheLastClick(button, mouse->timestamp())) ||
                       refusedByExitCheck(target);
            // The second press of a double click arrives once more as a double click.
            if (!consumed && type == QEvent::MouseButtonPress) {
                rememberClick(mouse->timestamp());
            }
        });
        if (type == QEvent::MouseButtonPress) {
            lastPress_ = mouse->timestamp();
            refusedPress_ = consumed;
        }
        return consumed;
    }
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWidgetType()) {
        return false;
    }
    auto* receiver = static_cast<QWidget*>(watched);
    if (receiver->window() != this) {
        return false;
    }
    if (type == QEvent::KeyRelease) {
        return releaseWithoutPress(static_cast<QKeyEvent*>(event));
    }
    Guarded([&] {
        auto* key = static_cast<QKeyEvent*>(event);
        pressedKeys_.insert(KeyIdentity(key));
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const Qt::KeyboardModifiers mods =
            key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
        if (enter && mods == Qt::NoModifier) {
            consumed = dispatchEnter(receiver, key->timestamp());
        }
    });
    return consumed;
}

// A release whose press went elsewhere (the Enter that closed a box, the key
// that closed another window) is no key typed here: it never reaches the
// controls, whose key-up handlers would otherwise act on it, and a failure they
// report would come back with every box closed by the keyboard.
bool FormWindow::releaseWithoutPress(const QKeyEvent* key) {
    if (key->isAutoRepeat()) {
        return false;
    }
    return !pressedKeys_.remove(KeyIdentity(key));
}

// Enter on a button presses it; in a field, on a closed list or on no control
// it works the visible default button. A multi-line text keeps Enter for
// itself, and so does a grid, where it picks the current row.
bool FormWindow::dispatchEnter(QWidget* receiver, quint64 timestamp) {
    if (auto* button = qobject_cast<QAbstractButton*>(receiver)) {
        if (button->isEnabled() && !shownByTheLastClick(button, timestamp)) {
            button->click();
        }
        return true;
    }
    for (QWidget* w = receiver; w != nullptr && w != this; w = w->parentWidget()) {
        if (qobject_cast<QAbstractItemView*>(w) != nullptr) {
            return false;
        }
        if (auto* plain = qobject_cast<QPlainTextEdit*>(w); plain && !plain->isReadOnly()) {
            return false;
        }
        if (auto* rich = qobject_cast<QTextEdit*>(w); rich && !rich->isReadOnly()) {
            return false;
        }
    }
    if (BitButton* button = visibleDefaultButton()) {
        if (!shownByTheLastClick(button, timestamp)) {
            button->click();
        }
        return true;
    }
    return false;
}

void FormWindow::rememberClick(quint64 timestamp) {
    clicked_ = true;
    lastClick_ = timestamp;
    buttonsAtLastClick_.clear();
    for (const QAbstractButton* button : findChildren<QAbstractButton*>()) {
        if (button->isVisible()) {
            buttonsAtLastClick_.insert(button);
        }
    }
}

// A double click on a button that a click replaces with another in the same
// place would work that other button too: a press or Enter that comes within
// the desktop's double-click time of a click, on a button that click made
// appear, belongs to that click and is dropped. Timestamps of mouse and keys
// share the platform's clock.
bool FormWindow::shownByTheLastClick(const QAbstractButton* button, quint64 timestamp) const {
    const auto interval =
        static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    return clicked_ && timestamp >= lastClick_ && timestamp - lastClick_ <= interval &&
           !buttonsAtLastClick_.contains(button);
}

// A press that would move the focus away from a masked edit first asks the edit
// whether it may be left; when it refuses, the press never reaches its control.
bool FormWindow::refusedByExitCheck(QWidget* receiver) {
    auto* edit = qobject_cast<MaskedEdit*>(QApplication::focusWidget());
    if (edit == nullptr || edit->window() != this) {
        return false;
    }
    QWidget* target = nullptr;
    for (QWidget* w = receiver; w != nullptr; w = w->parentWidget()) {
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)) {
            target = w;
            break;
        }
        if (w->isWindow()) {
            break;
        }
    }
    if (target == nullptr) {
        return false;
    }
    QWidget* focusTarget = target->focusProxy() != nullptr ? target->focusProxy() : target;
    if (focusTarget == edit || edit->isAncestorOf(focusTarget)) {
        return false;
    }
    return !edit->acceptLeave();
}

}  // namespace velmoro::ui
