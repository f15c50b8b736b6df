// Failure and message boxes, replaceable for tests.
#include "ui/controls/failure.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <utility>

namespace velmoro::ui {
namespace {

// Keeps a box centred on the window it belongs to. The box sets its final size
// only as it is shown, after Qt has placed it by the size it had before, so it
// is placed again at each resize, before it first appears.
class CentredOn : public QObject {
  public:
    CentredOn(QWidget* box, QWidget* owner) : QObject(box), box_(box), owner_(owner) {
        box->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == box_ && owner_ != nullptr &&
            (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
            // The frames count: Windows puts a title bar above the box's contents.
            const QPoint centre = owner_->frameGeometry().center();
            const QSize outer = box_->frameGeometry().size();
            box_->move(centre - QPoint(outer.width() / 2, outer.height() / 2));
        }
        return false;
    }

  private:
    QWidget* box_;
    QPointer<QWidget> owner_;
};

void ShowBox(QMessageBox::Icon icon, const QString& text) {
    QPointer<QWidget> owner = QApplication::activeWindow();
    if (owner == nullptr && QApplication::focusWidget() != nullptr) {
        owner = QApplication::focusWidget()->window();
    }
    QMessageBox box(icon, QCoreApplication::applicationName(), text, QMessageBox::Ok, owner);
    new CentredOn(&box, owner);
    box.exec();
    // The window the box stood over takes the keys again, with its focus as it was.
    if (owner != nullptr && owner->isVisible()) {
        owner->activateWindow();
    }
}

BoxPresenter& FailurePresenter() {
    static BoxPresenter presenter;
    return presenter;
}

BoxPresenter& MessagePresenter() {
    static BoxPresenter presenter;
    return presenter;
}

}  // namespace

QString FailureText(const QString& message) {
    if (!message.isEmpty() && message.back() > QLatin1Char('.')) {
        return message + QLatin1Char('.');
    }
    return message;
}

void ReportFailure(const QString& message) {
    const QString text = FailureText(message);
    if (FailurePresenter()) {
        FailurePresenter()(text);
    } else {
        ShowBox(QMessageBox::Critical, text);
    }
}

BoxPresenter SetFailurePresenter(BoxPresenter presenter) {
    return std::exchange(FailurePresenter(), std::move(presenter));
}

void ShowMessage(const QString& text) {
    if (MessagePresenter()) {
        MessagePresenter()(text);
    } else {
        ShowBox(QMessageBox::NoIcon, text);
    }
}

BoxPresenter SetMessagePresenter(BoxPresenter presenter) {
    return std::exchange(MessagePresenter(), std::move(presenter));
}

}  // namespace velmoro::ui
