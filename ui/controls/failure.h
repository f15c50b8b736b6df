// The one report of failures raised in handlers, and the guard every handler runs in.
#pragma once

#include <QString>
#include <exception>
#include <functional>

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

}  // namespace velmoro::ui
