// The one report of failures raised in handlers, and the guard every handler runs in.
#pragma once

#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <utility>

namespace velmoro::ui {

// A failure's message as the report shows it: a full stop is appended when the
// last character's code is greater than the full stop's.
QString FailureText(const QString& message);

// Receives the text of a box; the default ones show a modal box captioned with
// the application name. Tests replace them to capture what would be shown.
using BoxPresenter = std::function<void(const QString& text)>;

// Shows a failure: error icon, one OK button, the message after FailureText.
void ReportFailure(const QString& message);
BoxPresenter SetFailurePresenter(BoxPresenter presenter);

// Shows a plain message with one OK button.
void ShowMessage(const QString& text);
BoxPresenter SetMessagePresenter(BoxPresenter presenter);

// Runs a handler; a failure raised in it ends it and is reported, so that no
// exception ever reaches Qt's event or signal machinery.
template <class Handler>
void Guarded(Handler&& handler) noexcept {
    try {
        try {
            handler();
        } catch (const std::exception& failure) {
            ReportFailure(QString::fromUtf8(failure.what()));
        } catch (...) {
            ReportFailure(QStringLiteral("Errore imprevisto"));
        }
    } catch (...) {
        // The report itself failed (out of memory): nothing more can be shown.
    }
}

// Connects a signal to a functor that runs in the guard, given the signal's arguments.
template <class Sender, class Signal, class Functor>
QMetaObject::Connection ConnectGuarded(Sender* sender, Signal signal, QObject* context,
                                       Functor functor) {
    return QObject::connect(sender, signal, context,
                            [functor = std::move(functor)](auto... arguments) {
                                Guarded([&] { functor(arguments...); });
                            });
}

// Connects a signal to a window's handler, which runs in the guard and is given
// the signal's sender: `ConnectHandler(BitBtn1, &QPushButton::clicked, this,
// &TForm1::BitBtn1Click)`.
template <class Window, class Sender, class Base, class... SignalArguments>
QMetaObject::Connection ConnectHandler(Sender* sender, void (Base::*signal)(SignalArguments...),
                                       Window* window, void (Window::*handler)(QObject*)) {
    return QObject::connect(sender, signal, window, [sender, window, handler] {
        Guarded([&] { (window->*handler)(sender); });
    });
}

// The same for a handler given the sender and the signal's one argument.
template <class Window, class Sender, class Base, class Argument>
QMetaObject::Connection ConnectHandler(Sender* sender, void (Base::*signal)(Argument),
                                       Window* window,
                                       void (Window::*handler)(QObject*, Argument)) {
    return QObject::connect(sender, signal, window, [sender, window, handler](Argument argument) {
        Guarded([&] { (window->*handler)(sender, argument); });
    });
}

}  // namespace velmoro::ui
