// What a screen reader finds in the windows, read through Qt's accessibility tree
// after a computation, a verification and a VAT number check, and what it is told.
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QAccessible>
#include <QApplication>
#include <QTest>

#include "fixture_register.h"

using namespace velmoro::ui;
using namespace velmoro::ui::testing;

namespace {

// ROSSI NICOLO', a man born in Rome on 1 January 1980; an omocodia variant of his code.
const QString RossiCode = QStringLiteral("RSSNCL80A01H501D");
const QString RossiOmocodia = QStringLiteral("RSSNCL80A01H50MV");

// The announcements made while a test runs: the object and the kind of each event.
struct Heard {
    QObject* object;
    QAccessible::Event type;
};
QList<Heard>& Events() {
    static QList<Heard> events;
    return events;
}
void Record(QAccessibleEvent* event) {
    Events().append({event->object(), event->type()});
}

bool Alerted(const QObject* object) {
    for (const Heard& heard : Events()) {
        if (heard.object == object && heard.type == QAccessible::Alert) {
            return true;
        }
    }
    return false;
}

// Every interface under the window's, depth first.
void Collect(QAccessibleInterface* node, QList<QAccessibleInterface*>& all) {
    for (int i = 0; i < node->childCount(); ++i) {
        if (QAccessibleInterface* child = node->child(i)) {
            all.append(child);
            Collect(child, all);
        }
    }
}

// The interface of a control as the tree gives it, found under its window by its object.
QAccessibleInterface* InTree(QWidget* control) {
    QList<QAccessibleInterface*> all;
    Collect(QAccessible::queryAccessibleInterface(control->window()), all);
    for (QAccessibleInterface* node : all) {
        if (node->object() == control) {
            return node;
        }
    }
    return nullptr;
}

QString TextOf(QAccessibleInterface* node) {
    QAccessibleTextInterface* text = node->textInterface();
    return text != nullptr ? text->text(0, text->characterCount()) : QString();
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();

    void everyControlIsNamed_data();
    void everyControlIsNamed();
    void resultsAreReadAndAnnounced_data();
    void resultsAreReadAndAnnounced();
    void vatVerdictIsReadAndAnnounced();
    void windowsAreAFrameAndDialogs_data();
    void windowsAreAFrameAndDialogs();
};

void AccessibilityTest::initTestCase() {
    QAccessible::installUpdateHandler(Record);
    // As when a screen reader listens: the platform's bridge passes the events on.
    QPlatformAccessibility* bridge = QGuiApplicationPrivate::platformIntegration()->accessibility();
    if (bridge == nullptr) {
        QSKIP("This platform has no accessibility bridge");
    }
    bridge->setActive(true);
    QVERIFY(QAccessible::isActive());
}

void AccessibilityTest::init() {
    Events().clear();
}

void AccessibilityTest::everyControlIsNamed_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    const auto row = [](const char* window, const char* control, const char* name,
                        QAccessible::Role role) {
        QTest::addRow("%s %s", window, control)
            << window << control << QString::fromUtf8(name) << int(role);
    };
    row("Form1", "Cognome", "Cognome", QAccessible::EditableText);
    row("Form1", "Nome", "Nome", QAccessible::EditableText);
    row("Form1", "comune", "Luogo di nascita", QAccessible::EditableText);
    row("Form1", "datanasc", "Data di nascita", QAccessible::EditableText);
    row("Form1", "sesso", "Sesso", QAccessible::ComboBox);
    row("Form1", "MaskEdit1", "Codice fiscale", QAccessible::EditableText);
    row("Form1", "SpeedButton1", "Calcola/Verifica", QAccessible::Button);
    row("Form1", "partitaiva", "Partita I.V.A.", QAccessible::Button);
    row("Form1", "SpeedButton2", "Varianti - Art. 6 D.M. 23/12/1976", QAccessible::Button);
    row("Form1", "BitBtn1", "Calcola", QAccessible::Button);
    row("Form1", "StaticText2", "Provincia", QAccessible::StaticText);
    row("Form1", "statictextcognome", "Cognome", QAccessible::StaticText);
    row("Form1", "StaticTextnome", "Nome", QAccessible::StaticText);
    row("Form1", "StaticTextluogo", "Luogo di nascita", QAccessible::StaticText);
    row("Form1", "StaticTextdata", "Data di nascita", QAccessible::StaticText);
    row("Form1", "StaticTextsesso", "Sesso", QAccessible::StaticText);
    row("Form1", "Memo1", "Avviso", QAccessible::StaticText);
    row("Form1", "Memo2", "Avviso di omocodia", QAccessible::AlertMessage);
    row("Form2", "Memo1", "Varianti", QAccessible::EditableText);
    row("Form3", "MaskEdit1", "Partita IVA", QAccessible::EditableText);
    row("Form3", "Label2", "Esito", QAccessible::StaticText);
}

void AccessibilityTest::everyControlIsNamed() {
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(int, role);
    RegisterWindows windows;
    QVERIFY(windows.started);
    QWidget* form = window == QLatin1String("Form1")   ? static_cast<QWidget*>(windows.form1.get())
                    : window == QLatin1String("Form2") ? static_cast<QWidget*>(windows.form2.get())
                                                       : windows.form3.get();
    QWidget* widget = form->findChild<QWidget*>(control);
    QVERIFY(widget != nullptr);
    QAccessibleInterface* node = InTree(widget);
    QVERIFY(node != nullptr);
    QCOMPARE(node->text(QAccessible::Name), name);
    QCOMPARE(int(node->role()), role);
}

void AccessibilityTest::resultsAreReadAndAnnounced_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("announced");
    QTest::newRow("the computed code") << "Calcola"
                                       << "StaticText1"
                                       << "Codice fiscale calcolato" << RossiCode << "" << true;
    QTest::newRow("the surname of the computation") << "Calcola"
                                                    << "statictextcognome"
                                                    << "Cognome"
                                                    << "ROSSI"
                                                    << "" << false;
    QTest::newRow("the province of the computation") << "Calcola"
                                                     << "StaticText2"
                                                     << "Provincia"
                                                     << "RM"
                                                     << "" << false;
    QTest::newRow("the birth date of the computation") << "Calcola"
                                                       << "StaticTextdata"
                                                       << "Data di nascita"
                                                       << "01/01/1980"
                                                       << "" << false;
    QTest::newRow("a verified correct code")
        << "Verifica " + RossiCode << "StaticText1"
        << "Codice fiscale verificato" << RossiCode << "Esito: corretto" << true;
    QTest::newRow("a verified wrong code")
        << "Verifica RSSNCL80A01H501X"
        << "StaticText1"
        << "Codice fiscale verificato"
        << "RSSNCL80A01H501X <ERR>"
        << "Esito: errato, carattere di controllo sbagliato" << true;
    QTest::newRow("a verified omocodia code")
        << "Verifica " + RossiOmocodia << "StaticText1"
        << "Codice fiscale verificato" << RossiOmocodia << "Esito: corretto, in omocodia" << true;
    QTest::newRow("the omocodia warning")
        << "Verifica " + RossiOmocodia << "Memo2"
        << "Avviso di omocodia"
        << "ATTENZIONE! il codice fiscale inserito si riferisce ad un soggetto in omocodìa."
        << "" << true;
    QTest::newRow("the place of a verified code") << "Verifica " + RossiCode << "StaticTextluogo"
                                                  << "Luogo di nascita"
                                                  << "ROMA"
                                                  << "" << false;
}

void AccessibilityTest::resultsAreReadAndAnnounced() {
    QFETCH(QString, command);
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, description);
    QFETCH(bool, announced);
    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm1& form = *windows.form1;
    if (command == QLatin1String("Calcola")) {
        FillInputs(form, {"ROSSI", "NICOLO'", "01/01/1980", {}, QStringLiteral("ROMA")});
        Click(form.BitBtn1);
        QVERIFY(form.BitBtn2->isVisible());
    } else {
        Click(form.SpeedButton1);
        form.MaskEdit1->setText(command.section(QLatin1Char(' '), 1));
        Click(form.BitBtn4);
        QVERIFY(form.BitBtn6->isVisible());
    }
    QWidget* widget = form.findChild<QWidget*>(control);
    QVERIFY(widget != nullptr);
    QVERIFY(widget->isVisible());
    QAccessibleInterface* node = InTree(widget);
    QVERIFY(node != nullptr);
    QCOMPARE(node->text(QAccessible::Name), name);
    QVERIFY2(node->text(QAccessible::Value).startsWith(text),
             qPrintable(node->text(QAccessible::Value)));
    QVERIFY2(TextOf(node).startsWith(text), qPrintable(TextOf(node)));
    QCOMPARE(node->text(QAccessible::Description), description);
    QVERIFY(!node->state().invisible);
    QCOMPARE(Alerted(widget), announced);
}

void AccessibilityTest::vatVerdictIsReadAndAnnounced() {
    RegisterWindows windows;
    QVERIFY(windows.started);
    TForm3& vat = *windows.form3;
    QString name;
    QString verdict;
    bool announced = false;
    WhenModal(vat, [&] {
        TypeText(vat.MaskEdit1, QStringLiteral("12345678903"));
        Click(vat.BitBtn1);
        if (QAccessibleInterface* node = InTree(vat.Label2)) {
            name = node->text(QAccessible::Name);
            verdict = node->text(QAccessible::Description);
        }
        announced = Alerted(vat.Label2);
        vat.close();
    });
    Click(windows.form1->partitaiva);
    QCOMPARE(name, QStringLiteral("Esito"));
    QCOMPARE(verdict, QStringLiteral("Corretta!"));
    QVERIFY(announced);
}

void AccessibilityTest::windowsAreAFrameAndDialogs_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("role");
    QTest::newRow("the main window")
        << "Form1"
        << "Calcolo Velmoro - Dravensi - 2011" << int(QAccessible::Window);
    QTest::newRow("the variants window") << "Form2"
                                         << "Possibili varianti" << int(QAccessible::Dialog);
    QTest::newRow("the VAT number window") << "Form3"
                                           << "Verifica Partita I.V.A." << int(QAccessible::Dialog);
}

void AccessibilityTest::windowsAreAFrameAndDialogs() {
    QFETCH(QString, window);
    QFETCH(QString, title);
    QFETCH(int, role);
    RegisterWindows windows;
    QVERIFY(windows.started);
    QWidget* form = window == QLatin1String("Form1")   ? static_cast<QWidget*>(windows.form1.get())
                    : window == QLatin1String("Form2") ? static_cast<QWidget*>(windows.form2.get())
                                                       : windows.form3.get();
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(form);
    QVERIFY(node != nullptr);
    QCOMPARE(int(node->role()), role);
    QCOMPARE(node->text(QAccessible::Name), title);
}

QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
