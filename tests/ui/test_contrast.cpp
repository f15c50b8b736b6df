// Every text of the windows stays readable under a dark desktop theme, measured on the rendered
// windows.
#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <cmath>
#include <functional>

#include "fixture_register.h"

using namespace velmoro::ui;
using namespace velmoro::ui::testing;

namespace {

// A dark theme as desktops give it: light text on dark faces and fields.
QPalette DarkPalette() {
    QPalette p;
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, QColor(53, 53, 53));
        p.setColor(group, QPalette::WindowText, QColor(238, 238, 238));
        p.setColor(group, QPalette::Base, QColor(42, 42, 42));
        p.setColor(group, QPalette::Text, QColor(238, 238, 238));
        p.setColor(group, QPalette::Button, QColor(60, 60, 60));
        p.setColor(group, QPalette::ButtonText, QColor(238, 238, 238));
        p.setColor(group, QPalette::Highlight, QColor(42, 130, 218));
        p.setColor(group, QPalette::HighlightedText, QColor(255, 255, 255));
    }
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
    return p;
}

double Luminance(QRgb rgb) {
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) +
           0.0722 * channel(qBlue(rgb));
}

double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Takes a control's text away and gives it back.
struct TextSwitch {
    std::function<void()> hide;
    std::function<void()> show;
};

// The switch of a control with text() and setText(), called on its own class
// (the layer's edits hide QLineEdit's setText).
template <class Control>
TextSwitch SwitchOfText(Control* control) {
    const QString text = control->text();
    return {[=] { control->setText(QString()); }, [=] { control->setText(text); }};
}

TextSwitch SwitchOf(QWidget* control) {
    if (auto* label = qobject_cast<StaticText*>(control)) {
        return SwitchOfText(label);
    }
    if (auto* masked = qobject_cast<MaskedEdit*>(control)) {
        return SwitchOfText(masked);
    }
    if (auto* edit = qobject_cast<UpperCaseEdit*>(control)) {
        return SwitchOfText(edit);
    }
    if (auto* list = qobject_cast<DropDownList*>(control)) {
        const int item = list->currentIndex();
        const QString text = list->currentText();
        return {[=] { list->setItemText(item, QString()); },
                [=] { list->setItemText(item, text); }};
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        return SwitchOfText(button);
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        const QString text = plain->toPlainText();
        return {[=] { plain->setPlainText(QString()); }, [=] { plain->setPlainText(text); }};
    }
    if (auto* label = qobject_cast<QLabel*>(control)) {
        return SwitchOfText(label);
    }
    return {};
}

// The strongest contrast between a pixel of the control's text and the same
// pixel of the window without the text; 0 when the text drew nothing.
double TextContrast(QWidget* control) {
    QWidget* window = control->window();
    // A button's picture is no text: it is left out of both pictures.
    auto* button = qobject_cast<QAbstractButton*>(control);
    const QIcon icon = button != nullptr ? button->icon() : QIcon();
    if (button != nullptr) {
        button->setIcon(QIcon());
    }
    const QRect place(control->mapTo(window, QPoint(0, 0)), control->size());
    const QImage withText = window->grab(place).toImage().convertToFormat(QImage::Format_RGB32);
    const TextSwitch textSwitch = SwitchOf(control);
    textSwitch.hide();
    const QImage without = window->grab(place).toImage().convertToFormat(QImage::Format_RGB32);
    textSwitch.show();
    if (button != nullptr) {
        button->setIcon(icon);
    }
    double strongest = 0;
    for (int y = 0; y < withText.height(); ++y) {
        for (int x = 0; x < withText.width(); ++x) {
            const QRgb text = withText.pixel(x, y);
            const QRgb ground = without.pixel(x, y);
            if (text != ground) {
                strongest = std::max(strongest, Contrast(text, ground));
            }
        }
    }
    return strongest;
}

// The windows brought to a mode: the entry face after a "Calcola" that painted
// the fields white and the unknown birthplace red, the two result modes, the
// verify face, the variants window and the VAT number window with a verdict.
void BringTo(RegisterWindows& windows, const QString& mode) {
    TForm1& form = *windows.form1;
    const auto compute = [&](const QString& comune) {
        FillInputs(form, {"ROSSI", "NICOLO'", "01/01/1980", {}, comune});
        Click(form.BitBtn1);
    };
    if (mode == QLatin1String("ComputeEntry")) {
        compute(QStringLiteral("XYZ"));
        form.setFocus();
    } else if (mode == QLatin1String("ComputeShown")) {
        compute(QStringLiteral("ROMA"));
    } else if (mode == QLatin1String("VerifyEntry") || mode == QLatin1String("VerifyShown")) {
        compute(QStringLiteral("ROMA"));
        const QString omocodia =
            windows.form2->Memo1->toPlainText().section(QLatin1Char('\n'), 1, 1);
        Click(form.BitBtn2);
        Click(form.SpeedButton1);
        form.MaskEdit1->setText(omocodia);
        if (mode == QLatin1String("VerifyShown")) {
            Click(form.BitBtn4);
        } else {
            form.setFocus();
        }
    } else if (mode == QLatin1String("Form2")) {
        compute(QStringLiteral("ROMA"));
        windows.form2->show();
        QVERIFY(QTest::qWaitForWindowExposed(windows.form2.get()));
    } else if (mode == QLatin1String("Form3")) {
        windows.form3->show();
        QVERIFY(QTest::qWaitForWindowExposed(windows.form3.get()));
        windows.form3->MaskEdit1->setText(QStringLiteral("12345678903"));
        windows.form3->BitBtn1Click(windows.form3->BitBtn1);
        windows.form3->BitBtn3Click(windows.form3->BitBtn3);
        windows.form3->BitBtn1Click(windows.form3->BitBtn1);
        windows.form3->setFocus();
    }
}

}  // namespace

class ContrastTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void everyTextReadsUnderADarkTheme_data();
    void everyTextReadsUnderADarkTheme();
};

void ContrastTest::initTestCase() {
    // The desktop's theme, in place before the program starts.
    QApplication::setPalette(DarkPalette());
}

void ContrastTest::everyTextReadsUnderADarkTheme_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    const auto row = [](const char* mode, const char* window, const char* control) {
        QTest::addRow("%s: %s %s", mode, window, control) << mode << window << control;
    };
    for (const char* control :
         {"Cognome", "Nome", "datanasc", "comune", "sesso", "BitBtn1", "BitBtn3"}) {
        row("ComputeEntry", "Form1", control);
    }
    // The code's own label is left out: it is painted in fixed colours that no
    // theme reaches, blue on the card's box and on the verdict's green or red.
    for (const char* control : {"Memo1", "statictextcognome", "StaticTextnome", "StaticTextluogo",
                                "StaticTextdata", "StaticTextsesso", "StaticText2", "BitBtn2"}) {
        row("ComputeShown", "Form1", control);
    }
    for (const char* control : {"MaskEdit1", "BitBtn4", "BitBtn5"}) {
        row("VerifyEntry", "Form1", control);
    }
    for (const char* control : {"Memo2", "statictextcognome", "StaticTextdata", "BitBtn6"}) {
        row("VerifyShown", "Form1", control);
    }
    for (const char* control : {"Memo1", "Memo2", "BitBtn1", "BitBtn2"}) {
        row("Form2", "Form2", control);
    }
    for (const char* control : {"Label1", "Label2", "MaskEdit1", "BitBtn3"}) {
        row("Form3", "Form3", control);
    }
}

void ContrastTest::everyTextReadsUnderADarkTheme() {
    QFETCH(QString, mode);
    QFETCH(QString, window);
    QFETCH(QString, control);
    RegisterWindows windows;
    QVERIFY(windows.started);
    BringTo(windows, mode);
    QWidget* form = window == QLatin1String("Form1")   ? static_cast<QWidget*>(windows.form1.get())
                    : window == QLatin1String("Form2") ? static_cast<QWidget*>(windows.form2.get())
                                                       : windows.form3.get();
    QWidget* shown = form->findChild<QWidget*>(control);
    QVERIFY(shown != nullptr);
    QVERIFY(shown->isVisible());
    const double contrast = TextContrast(shown);
    QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("contrast %1:1").arg(contrast, 0, 'f', 2)));
    QVERIFY(windows.boxes.failures.isEmpty());
}

QTEST_MAIN(ContrastTest)
#include "test_contrast.moc"
