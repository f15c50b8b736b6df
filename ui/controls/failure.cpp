// Failure and message boxes, replaceable for tests.
#include "ui/controls/failure.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <utility>

namespace velmoro::ui {
namespace {

void ShowBox(QMessageBox::Icon icon, const QString& text) {
    const QPointer<QWidget> owner = QApplication::activeWindow();
    QMessageBox box(icon, QCoreApplication::applicationName(), text, QMessageBox::Ok, owner);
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
