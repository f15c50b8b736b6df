// The windows fixture of the window tests.
#include "windows_fixture.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "ui/controls/application.h"
#include "ui/controls/failure.h"

namespace velmoro::ui::testing {

CapturedBoxes::CapturedBoxes() {
    SetFailurePresenter([this](const QString& text) { failures.append(text); });
    SetMessagePresenter([this](const QString& text) { messages.append(text); });
}

CapturedBoxes::~CapturedBoxes() {
    SetFailurePresenter({});
    SetMessagePresenter({});
}

ShownBox RealBoxShownBy(const std::function<void()>& action) {
    const BoxPresenter failures = SetFailurePresenter({});
    const BoxPresenter messages = SetMessagePresenter({});
    ShownBox seen;
    QTimer::singleShot(0, [&seen] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen.shown = true;
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.icon = box->icon();
            seen.standardButtons = box->standardButtons();
            seen.buttons = int(box->buttons().size());
            seen.frame = box->frameGeometry();
            box->accept();
        }
    });
    action();
    SetFailurePresenter(failures);
    SetMessagePresenter(messages);
    return seen;
}

void PrepareOnce() {
    static bool prepared = false;
    if (!prepared) {
        PrepareApplication(*qApp);
        prepared = true;
    }
}

Windows::Windows() {
    PrepareOnce();
    municipalityRegister = std::make_unique<registry::MunicipalityRegister>(
        std::filesystem::path(folder.filePath(QStringLiteral("comuni.db")).toStdString()));
    form1 = std::make_unique<TForm1>(*municipalityRegister);
    form2 = std::make_unique<TForm2>();
    form3 = std::make_unique<TForm3>();
    form1->SetCompanionWindows(form2.get(), form3.get());
    form1->showCentered();
    started = QTest::qWaitForWindowActive(form1.get());
}

Windows::~Windows() = default;

void FillInputs(TForm1& form, const PersonInputs& person) {
    form.Cognome->setText(person.cognome);
    form.Nome->setText(person.nome);
    form.datanasc->setText(person.datanasc);
    if (person.sesso) {
        if (form.sesso->findText(*person.sesso) < 0) {
            form.sesso->addItem(*person.sesso);
        }
        form.sesso->setCurrentIndex(form.sesso->findText(*person.sesso));
    }
    if (person.comune) {
        form.comune->setText(*person.comune);
    }
}

QStringList Sorted(QStringList names) {
    names.sort();
    return names;
}

QStringList ShownControls(const QWidget& window) {
    QStringList names;
    for (const QWidget* control : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!control->isHidden() && !control->objectName().isEmpty()) {
            names.append(control->objectName());
        }
    }
    names.sort();
    return names;
}

void WhenModal(const QWidget& window, std::function<void()> body) {
    QTimer::singleShot(0, [&window, body = std::move(body)] {
        if (QTest::qWaitForWindowActive(const_cast<QWidget*>(&window))) {
            body();
        }
        // A body must close the window itself; never leave a nested loop running.
        if (window.isVisible()) {
            QTest::qFail("the modal window was left open", __FILE__, __LINE__);
            const_cast<QWidget&>(window).hide();
        }
    });
}

void TypeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        // Qt's key codes of Latin-1 letters are their capitals' codes.
        const auto key = static_cast<Qt::Key>(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(c), Qt::NoModifier);
    }
}

QString FocusedName() {
    // The window itself holding the focus means that no control has it.
    const QWidget* focused = QApplication::focusWidget();
    return focused != nullptr && !focused->isWindow() ? focused->objectName() : QString();
}

}  // namespace velmoro::ui::testing
