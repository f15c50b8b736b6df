// The main window as a user meets it: controls, the four modes and the moves between them.
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>

#include "ui/controls/failure.h"
#include "windows_fixture.h"

using namespace velmoro::ui;
using velmoro::ui::testing::FocusedName;
using velmoro::ui::testing::ShownControls;
using velmoro::ui::testing::Sorted;

namespace {

enum class Mode { ComputeEntry, ComputeShown, VerifyEntry, VerifyShown };

// Brings the window from start-up into a mode the way the user gets there; the
// results of the commands are their own business, so their mode changes are
// called directly.
void Reach(TForm1& form, Mode mode) {
    switch (mode) {
        case Mode::ComputeEntry:
            break;
        case Mode::ComputeShown:
            form.showComputeResult();
            break;
        case Mode::VerifyEntry:
            QTest::mouseClick(form.SpeedButton1, Qt::LeftButton);
            break;
        case Mode::VerifyShown:
            QTest::mouseClick(form.SpeedButton1, Qt::LeftButton);
            form.showVerifyResult();
            break;
    }
}

// A key pressed where Qt delivers it: the focused control, or the window.
void PressKey(TForm1& form, Qt::Key key) {
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused != nullptr ? focused : &form, key);
}

const QStringList kResultLabels = {
    QStringLiteral("StaticText1"),      QStringLiteral("StaticText2"),
    QStringLiteral("StaticTextdata"),   QStringLiteral("StaticTextluogo"),
    QStringLiteral("StaticTextnome"),   QStringLiteral("StaticTextsesso"),
    QStringLiteral("statictextcognome")};

}  // namespace

Q_DECLARE_METATYPE(Mode)

class MainWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();

    void controlsSitInTheirPlaces_data();
    void controlsSitInTheirPlaces();
    void startsInComputeEntry();
    void windowsHaveAFixedFrameWithEveryTitleBarButton();
    void noticesHoldTheirTexts();
    void resultLabelsStartSeeThrough();

    void modeShowsItsControls_data();
    void modeShowsItsControls();
    void enterWorksTheRightButton_data();
    void enterWorksTheRightButton();
    void tabFollowsTheOrderOfEachMode_data();
    void tabFollowsTheOrderOfEachMode();

    void faceSwitchEmptiesEveryInput();
    void pulisciEmptiesBothFaces_data();
    void pulisciEmptiesBothFaces();
    void continuaAfterComputeKeepsInputs();
    void continuaAfterVerifyKeepsCode();
    void commandHidingFocusedFieldLeavesNoFocus_data();
    void commandHidingFocusedFieldLeavesNoFocus();
    void activationRunsOnlyAtStart();
    void closingEndsInEveryMode_data();
    void closingEndsInEveryMode();
    void failureInHandlerIsReportedAndWindowGoesOn();

  private:
    std::unique_ptr<testing::Windows> windows_;
    TForm1* form_ = nullptr;
};

void MainWindowTest::init() {
    windows_ = std::make_unique<testing::Windows>();
    QVERIFY(windows_->started);
    form_ = windows_->form1.get();
    // The two commands and the birthplace suggestions have tests of their own,
    // on a register; here the modes, Enter and the focus are watched without them.
    for (QObject* sender :
         {static_cast<QObject*>(form_->BitBtn1), static_cast<QObject*>(form_->BitBtn4),
          static_cast<QObject*>(form_->comune)}) {
        QObject::disconnect(sender, nullptr, form_, nullptr);
    }
}

void MainWindowTest::cleanup() {
    form_ = nullptr;
    windows_.reset();
}

void MainWindowTest::controlsSitInTheirPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    const std::pair<const char*, QRect> places[] = {
        {"Image1", {-9, -8, 529, 337}},
        {"SpeedButton1", {75, 134, 23, 23}},
        {"SpeedButton2", {407, 105, 16, 19}},
        {"partitaiva", {75, 104, 23, 23}},
        {"Memo1", {4, 4, 506, 79}},
        {"StaticTextluogo", {214, 209, 191, 18}},
        {"StaticText1", {198, 105, 207, 18}},
        {"MaskEdit1", {198, 105, 207, 21}},
        {"BitBtn2", {14, 279, 75, 25}},
        {"StaticTextsesso", {477, 105, 25, 18}},
        {"StaticTextdata", {214, 271, 111, 18}},
        {"statictextcognome", {214, 146, 191, 18}},
        {"StaticTextnome", {214, 176, 191, 18}},
        {"BitBtn1", {14, 279, 75, 25}},
        {"Cognome", {214, 146, 191, 21}},
        {"Nome", {214, 176, 191, 21}},
        {"datanasc", {214, 266, 111, 21}},
        {"sesso", {477, 104, 32, 21}},
        {"StaticText2", {214, 243, 62, 18}},
        {"comune", {214, 207, 191, 21}},
        {"DBGrid1", {214, 227, 191, 95}},
        {"BitBtn3", {14, 248, 75, 25}},
        {"BitBtn4", {14, 279, 75, 25}},
        {"BitBtn5", {14, 248, 75, 25}},
        {"Memo2", {4, 4, 506, 79}},
        {"BitBtn6", {14, 279, 75, 25}},
    };
    for (const auto& [name, place] : places) {
        QTest::newRow(name) << QString::fromLatin1(name) << place;
    }
}

void MainWindowTest::controlsSitInTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    const auto* control = form_->findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->geometry(), place);
}

void MainWindowTest::startsInComputeEntry() {
    QCOMPARE(form_->windowTitle(), QStringLiteral("Calcolo Velmoro - Dravensi - 2011"));
    QCOMPARE(form_->size(), QSize(514, 323));
    QCOMPARE(FocusedName(), QStringLiteral("Cognome"));
    QCOMPARE(form_->sesso->count(), 2);
    QCOMPARE(form_->sesso->itemText(0), QStringLiteral("F"));
    QCOMPARE(form_->sesso->currentText(), QStringLiteral("M"));
    QVERIFY(!form_->sesso->isEditable());
    QCOMPARE(form_->datanasc->text(), QStringLiteral("  /  /    "));
    QCOMPARE(form_->datanasc->QLineEdit::text(), QStringLiteral("__/__/____"));
    QCOMPARE(form_->MaskEdit1->text(), QString(16, QLatin1Char(' ')));
    QVERIFY(!form_->DBGrid1->isEnabled());
    QCOMPARE(form_->DBGrid1->model()->headerData(0, Qt::Horizontal).toString(),
             QStringLiteral("comune"));
    // The grid covers the province label and the date field.
    const QObjectList& stack = form_->children();
    QVERIFY(stack.indexOf(form_->DBGrid1) > stack.indexOf(form_->datanasc));
    QVERIFY(stack.indexOf(form_->DBGrid1) > stack.indexOf(form_->StaticText2));
    QCOMPARE(form_->SpeedButton1->toolTip(), QStringLiteral("Calcola/Verifica (F2)"));
    QCOMPARE(form_->SpeedButton2->toolTip(),
             QStringLiteral("Varianti - Art. 6 D.M. 23/12/1976 (F4)"));
    QCOMPARE(form_->partitaiva->toolTip(), QStringLiteral("Partita I.V.A. (F3)"));
    QCOMPARE(form_->SpeedButton2->text(), QStringLiteral("..."));
}

void MainWindowTest::windowsHaveAFixedFrameWithEveryTitleBarButton() {
    const std::pair<const QWidget*, QSize> windows[] = {
        {form_, QSize(514, 323)},
        {windows_->form2.get(), QSize(419, 218)},
        {windows_->form3.get(), QSize(339, 124)},
    };
    for (const auto& [window, size] : windows) {
        QCOMPARE(window->minimumSize(), size);
        QCOMPARE(window->maximumSize(), size);
        const Qt::WindowFlags flags = window->windowFlags();
        for (const Qt::WindowType hint :
             {Qt::WindowTitleHint, Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
              Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint}) {
            QVERIFY2(flags.testFlag(hint), qPrintable(window->objectName()));
        }
    }
}

void MainWindowTest::noticesHoldTheirTexts() {
    const QString compute = form_->Memo1->toPlainText();
    QVERIFY(compute.startsWith(
        QStringLiteral("Anche se il Codice Fiscale appena calcolato è \"formalmente corretto\", "
                       "non significa che sia quello esatto. Soltanto il Ministero delle Finanze "
                       "può stabilire")));
    QVERIFY(compute.endsWith(QStringLiteral("dall'Art. 6 del D.M. 23/12/1976.")));
    QVERIFY(!compute.contains(QLatin1Char('\n')));
    QVERIFY(compute.contains(QStringLiteral("delle Finanze attribuisce")));
    const QString omocodia = form_->Memo2->toPlainText();
    QVERIFY(omocodia.startsWith(QStringLiteral(
        "ATTENZIONE! il codice fiscale inserito si riferisce ad un soggetto in omocodìa. In "
        "presenza di soggetti con eguali")));
    QVERIFY(
        omocodia.endsWith(QStringLiteral("particolari) in base ai criteri indicati dall'Art. "
                                         "6 del D.M. 23/12/1976.")));
    for (const Notice* notice : {form_->Memo1, form_->Memo2}) {
        QVERIFY(notice->isReadOnly());
        QVERIFY(!notice->isEnabled());
        QCOMPARE(notice->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }
}

void MainWindowTest::resultLabelsStartSeeThrough() {
    for (const QString& name : kResultLabels) {
        const auto* label = form_->findChild<StaticText*>(name);
        QVERIFY(label != nullptr);
        QVERIFY(label->isHidden());
        QVERIFY(label->transparent());
        QCOMPARE(label->color(), QColor(100, 146, 191));
        const bool code = name == QLatin1String("StaticText1");
        QCOMPARE(label->font().pixelSize(), code ? 15 : 13);
        QCOMPARE(label->textColor(), code ? QColor(0, 0, 255) : QColor(0, 0, 0));
    }
}

void MainWindowTest::modeShowsItsControls_data() {
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("defaultButton");
    QTest::addColumn<QString>("focused");
    const QString image = QStringLiteral("Image1");
    QTest::newRow("compute entry")
        << Mode::ComputeEntry
        << Sorted({image, "SpeedButton1", "partitaiva", "sesso", "Cognome", "Nome", "comune",
                   "datanasc", "BitBtn1", "BitBtn3"})
        << QStringLiteral("BitBtn1") << QStringLiteral("Cognome");
    QTest::newRow("compute shown")
        << Mode::ComputeShown
        << Sorted(QStringList{image, "SpeedButton2", "BitBtn2", "Memo1"} + kResultLabels)
        << QStringLiteral("BitBtn2") << QString();
    QTest::newRow("verify entry") << Mode::VerifyEntry
                                  << Sorted({image, "SpeedButton1", "partitaiva", "MaskEdit1",
                                             "BitBtn4", "BitBtn5"})
                                  << QStringLiteral("BitBtn4") << QStringLiteral("MaskEdit1");
    QTest::newRow("verify shown") << Mode::VerifyShown
                                  << Sorted(QStringList{image, "BitBtn6"} + kResultLabels)
                                  << QStringLiteral("BitBtn6") << QString();
}

void MainWindowTest::modeShowsItsControls() {
    QFETCH(Mode, mode);
    QFETCH(QStringList, shown);
    QFETCH(QString, defaultButton);
    QFETCH(QString, focused);
    Reach(*form_, mode);
    QCOMPARE(ShownControls(*form_), shown);
    QVERIFY(form_->visibleDefaultButton() != nullptr);
    QCOMPARE(form_->visibleDefaultButton()->objectName(), defaultButton);
    QCOMPARE(FocusedName(), focused);
}

void MainWindowTest::enterWorksTheRightButton_data() {
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("focusOn");  // empty: nothing focused
    QTest::addColumn<QString>("worked");
    QTest::newRow("compute entry, in the surname") << Mode::ComputeEntry << "Cognome"
                                                   << "BitBtn1";
    QTest::newRow("compute entry, in the date") << Mode::ComputeEntry << "datanasc"
                                                << "BitBtn1";
    QTest::newRow("compute entry, on the closed sex list") << Mode::ComputeEntry << "sesso"
                                                           << "BitBtn1";
    QTest::newRow("compute entry, on no control") << Mode::ComputeEntry << ""
                                                  << "BitBtn1";
    QTest::newRow("compute entry, on Pulisci") << Mode::ComputeEntry << "BitBtn3"
                                               << "BitBtn3";
    QTest::newRow("verify entry, in the code") << Mode::VerifyEntry << "MaskEdit1"
                                               << "BitBtn4";
    QTest::newRow("verify entry, on no control") << Mode::VerifyEntry << ""
                                                 << "BitBtn4";
    QTest::newRow("verify entry, on Pulisci") << Mode::VerifyEntry << "BitBtn5"
                                              << "BitBtn5";
    QTest::newRow("compute shown, on no control") << Mode::ComputeShown << ""
                                                  << "BitBtn2";
    QTest::newRow("compute shown, on Continua") << Mode::ComputeShown << "BitBtn2"
                                                << "BitBtn2";
    QTest::newRow("verify shown, on no control") << Mode::VerifyShown << ""
                                                 << "BitBtn6";
}

void MainWindowTest::enterWorksTheRightButton() {
    QFETCH(Mode, mode);
    QFETCH(QString, focusOn);
    QFETCH(QString, worked);
    Reach(*form_, mode);
    QList<std::pair<QString, std::shared_ptr<QSignalSpy>>> spies;
    for (BitButton* button : form_->findChildren<BitButton*>()) {
        spies.append(
            {button->objectName(), std::make_shared<QSignalSpy>(button, &QPushButton::clicked)});
    }
    if (focusOn.isEmpty()) {
        if (QWidget* focused = QApplication::focusWidget()) {
            focused->clearFocus();
        }
    } else {
        form_->findChild<QWidget*>(focusOn)->setFocus();
    }
    QCOMPARE(FocusedName(), focusOn);
    PressKey(*form_, Qt::Key_Return);
    QStringList clicked;
    for (const auto& [name, spy] : spies) {
        if (!spy->isEmpty()) {
            clicked.append(name);
        }
    }
    QCOMPARE(clicked, QStringList{worked});
    QVERIFY(windows_->boxes.failures.isEmpty());
}

void MainWindowTest::tabFollowsTheOrderOfEachMode_data() {
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("compute entry")
        << Mode::ComputeEntry
        << QStringList{"Nome", "comune", "datanasc", "BitBtn1", "BitBtn3", "sesso", "Cognome"};
    QTest::newRow("verify entry") << Mode::VerifyEntry
                                  << QStringList{"BitBtn4", "BitBtn5", "MaskEdit1"};
    QTest::newRow("compute shown") << Mode::ComputeShown << QStringList{"BitBtn2", "BitBtn2"};
    QTest::newRow("verify shown") << Mode::VerifyShown << QStringList{"BitBtn6", "BitBtn6"};
}

void MainWindowTest::tabFollowsTheOrderOfEachMode() {
    QFETCH(Mode, mode);
    QFETCH(QStringList, order);
    Reach(*form_, mode);
    QStringList visited;
    for (qsizetype i = 0; i < order.size(); ++i) {
        PressKey(*form_, Qt::Key_Tab);
        visited.append(FocusedName());
    }
    QCOMPARE(visited, order);
}

void MainWindowTest::faceSwitchEmptiesEveryInput() {
    QTest::keyClicks(form_->Cognome, QStringLiteral("rossi"));
    form_->Nome->setText(QStringLiteral("MARIO"));
    form_->comune->setText(QStringLiteral("ROMA"));
    form_->datanasc->setText(QStringLiteral("01/01/1980"));
    form_->sesso->setCurrentIndex(0);
    form_->StaticText2->setText(QStringLiteral("RM"));

    QTest::mouseClick(form_->SpeedButton1, Qt::LeftButton);
    QCOMPARE(FocusedName(), QStringLiteral("MaskEdit1"));
    QCOMPARE(form_->MaskEdit1->text(), QString(16, QLatin1Char(' ')));
    QCOMPARE(form_->Cognome->text(), QString());
    QCOMPARE(form_->Nome->text(), QString());
    QCOMPARE(form_->comune->text(), QString());
    QCOMPARE(form_->datanasc->text(), QStringLiteral("  /  /    "));
    QCOMPARE(form_->sesso->currentText(), QStringLiteral("M"));
    QCOMPARE(form_->StaticText2->text(), QString());

    QTest::keyClicks(form_->MaskEdit1, QStringLiteral("RSSMRA"));
    form_->sesso->setCurrentIndex(0);
    QTest::mouseClick(form_->SpeedButton1, Qt::LeftButton);
    QCOMPARE(FocusedName(), QStringLiteral("Cognome"));
    QCOMPARE(form_->MaskEdit1->text(), QString(16, QLatin1Char(' ')));
    QCOMPARE(form_->sesso->currentText(), QStringLiteral("M"));
    QVERIFY(form_->MaskEdit1->isHidden());
    // A half-typed code hidden by the switch is emptied, not checked.
    QVERIFY(windows_->boxes.failures.isEmpty());
}

void MainWindowTest::pulisciEmptiesBothFaces_data() {
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("focused");
    QTest::newRow("compute face") << Mode::ComputeEntry << "BitBtn3"
                                  << "Cognome";
    QTest::newRow("verify face") << Mode::VerifyEntry << "BitBtn5"
                                 << "MaskEdit1";
}

void MainWindowTest::pulisciEmptiesBothFaces() {
    QFETCH(Mode, mode);
    QFETCH(QString, button);
    QFETCH(QString, focused);
    Reach(*form_, mode);
    form_->Cognome->setText(QStringLiteral("ROSSI"));
    form_->Cognome->setColor(QColor(255, 0, 0));
    form_->Nome->setText(QStringLiteral("MARIO"));
    form_->comune->setText(QStringLiteral("ROMA"));
    form_->datanasc->setText(QStringLiteral("01/01/1980"));
    form_->sesso->setCurrentIndex(0);
    form_->StaticText2->setText(QStringLiteral("RM"));
    form_->MaskEdit1->setText(QStringLiteral("RSSMRA80A01H501U"));
    for (const QString& name : kResultLabels) {
        form_->findChild<StaticText*>(name)->setText(QStringLiteral("X"));
    }
    form_->StaticText1->setTransparent(false);
    form_->Memo2->show();
    const QStringList shownBefore = ShownControls(*form_);

    QTest::mouseClick(form_->findChild<QWidget*>(button), Qt::LeftButton);

    QCOMPARE(form_->Cognome->text(), QString());
    QCOMPARE(form_->Nome->text(), QString());
    QCOMPARE(form_->comune->text(), QString());
    QCOMPARE(form_->datanasc->text(), QStringLiteral("  /  /    "));
    QCOMPARE(form_->sesso->currentText(), QStringLiteral("M"));
    QCOMPARE(form_->StaticText2->text(), QString());
    QCOMPARE(form_->MaskEdit1->text(), QString(16, QLatin1Char(' ')));
    for (const QString& name : kResultLabels) {
        // The code label keeps its text; the others are emptied.
        const QString expected =
            name == QLatin1String("StaticText1") ? QStringLiteral("X") : QString();
        QCOMPARE(form_->findChild<StaticText*>(name)->text(), expected);
    }
    QVERIFY(form_->StaticText1->transparent());
    QVERIFY(form_->Memo2->isHidden());
    QStringList shownAfter = shownBefore;
    shownAfter.removeAll(QStringLiteral("Memo2"));
    QCOMPARE(ShownControls(*form_), shownAfter);
    QCOMPARE(FocusedName(), focused);
    QCOMPARE(form_->Cognome->color(), QColor(255, 0, 0));
}

void MainWindowTest::continuaAfterComputeKeepsInputs() {
    QTest::keyClicks(form_->Cognome, QStringLiteral("rossi"));
    form_->Nome->setText(QStringLiteral("MARIO"));
    form_->Nome->setColor(QColor(255, 0, 0));
    form_->datanasc->setText(QStringLiteral("01/01/1980"));
    form_->sesso->setCurrentIndex(0);
    for (const QString& name : kResultLabels) {
        form_->findChild<StaticText*>(name)->setText(QStringLiteral("X"));
    }
    form_->showComputeResult();
    QTest::keyClick(form_, Qt::Key_Tab);
    QCOMPARE(FocusedName(), QStringLiteral("BitBtn2"));
    QTest::keyClick(form_->BitBtn2, Qt::Key_Space);

    QCOMPARE(FocusedName(), QStringLiteral("Cognome"));
    QCOMPARE(form_->Cognome->text(), QStringLiteral("ROSSI"));
    QCOMPARE(form_->Nome->text(), QStringLiteral("MARIO"));
    QCOMPARE(form_->Nome->color(), QColor(255, 0, 0));
    QCOMPARE(form_->datanasc->text(), QStringLiteral("01/01/1980"));
    QCOMPARE(form_->sesso->currentText(), QStringLiteral("F"));
    for (const QString& name : kResultLabels) {
        const auto* label = form_->findChild<StaticText*>(name);
        QVERIFY(label->isHidden());
        // The province label is set again by the next computation.
        QCOMPARE(label->text(),
                 name == QLatin1String("StaticText2") ? QStringLiteral("X") : QString());
    }
    QVERIFY(form_->SpeedButton2->isHidden());
    QVERIFY(form_->Memo1->isHidden());
    QVERIFY(!form_->SpeedButton1->isHidden());
}

void MainWindowTest::continuaAfterVerifyKeepsCode() {
    Reach(*form_, Mode::VerifyEntry);
    QTest::keyClicks(form_->MaskEdit1, QStringLiteral("rssmra80a01h501u"));
    form_->StaticText1->setText(QStringLiteral("RSSMRA80A01H501U <ERR>"));
    form_->StaticText1->setTransparent(false);
    form_->StaticText1->setColor(QColor(255, 0, 0));
    form_->StaticText2->setText(QStringLiteral("RM"));
    form_->Memo2->show();
    form_->showVerifyResult();
    QCOMPARE(form_->StaticText1->color(), QColor(255, 0, 0));

    QTest::keyClick(form_, Qt::Key_Return);

    QCOMPARE(ShownControls(*form_),
             Sorted({"Image1", "SpeedButton1", "partitaiva", "MaskEdit1", "BitBtn4", "BitBtn5"}));
    QCOMPARE(FocusedName(), QStringLiteral("MaskEdit1"));
    QCOMPARE(form_->MaskEdit1->text(), QStringLiteral("RSSMRA80A01H501U"));
    for (const QString& name : kResultLabels) {
        QCOMPARE(form_->findChild<StaticText*>(name)->text(), QString());
    }
    QVERIFY(form_->StaticText1->transparent());
    QCOMPARE(form_->StaticText1->color(), QColor(100, 146, 191));
}

void MainWindowTest::commandHidingFocusedFieldLeavesNoFocus_data() {
    QTest::addColumn<Mode>("face");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("continua");
    QTest::newRow("birthplace hidden by Calcola") << Mode::ComputeEntry << "comune"
                                                  << "BitBtn2";
    QTest::newRow("half-typed date hidden by Calcola") << Mode::ComputeEntry << "datanasc"
                                                       << "BitBtn2";
    QTest::newRow("half-typed code hidden by Verifica") << Mode::VerifyEntry << "MaskEdit1"
                                                        << "BitBtn6";
}

void MainWindowTest::commandHidingFocusedFieldLeavesNoFocus() {
    QFETCH(Mode, face);
    QFETCH(QString, field);
    QFETCH(QString, continua);
    Reach(*form_, face);
    QWidget* control = form_->findChild<QWidget*>(field);
    control->setFocus();
    QTest::keyClicks(control, QStringLiteral("12"));
    QSignalSpy left(control, SIGNAL(focusLeft()));
    QSignalSpy comuneEntered(form_->comune, &UpperCaseEdit::focusEntered);
    // Enter works the command: the field is not left until the command hides it.
    PressKey(*form_, Qt::Key_Return);
    QCOMPARE(left.size(), 0);
    QCOMPARE(FocusedName(), field);
    if (face == Mode::ComputeEntry) {
        form_->showComputeResult();
    } else {
        form_->showVerifyResult();
    }
    QCOMPARE(left.size(), 1);
    QCOMPARE(FocusedName(), QString());
    QCOMPARE(comuneEntered.size(), 0);
    QVERIFY(windows_->boxes.failures.isEmpty());
    PressKey(*form_, Qt::Key_Tab);
    QCOMPARE(FocusedName(), continua);
}

void MainWindowTest::activationRunsOnlyAtStart() {
    Reach(*form_, Mode::ComputeShown);
    QVERIFY(!form_->StaticText1->isHidden());
    // Another window taking over and giving back the focus is no first activation.
    windows_->form3->showCentered();
    QVERIFY(QTest::qWaitForWindowActive(windows_->form3.get()));
    windows_->form3->close();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_));
    QVERIFY(!form_->StaticText1->isHidden());
    QCOMPARE(FocusedName(), QString());
}

void MainWindowTest::closingEndsInEveryMode_data() {
    QTest::addColumn<Mode>("mode");
    QTest::newRow("compute entry") << Mode::ComputeEntry;
    QTest::newRow("compute shown") << Mode::ComputeShown;
    QTest::newRow("verify entry") << Mode::VerifyEntry;
    QTest::newRow("verify shown") << Mode::VerifyShown;
}

void MainWindowTest::closingEndsInEveryMode() {
    QFETCH(Mode, mode);
    Reach(*form_, mode);
    QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : form_,
                     QStringLiteral("1"));
    QVERIFY(form_->close());
    QVERIFY(!form_->isVisible());
    QVERIFY(!windows_->municipalityRegister->IsConnectionOpen());
    QVERIFY(windows_->boxes.failures.isEmpty());
}

void MainWindowTest::failureInHandlerIsReportedAndWindowGoesOn() {
    // A handler that fails half-way keeps what it did before the failure.
    connect(form_->BitBtn3, &QPushButton::clicked, form_, [this] {
        Guarded([this] {
            form_->Nome->setText(QStringLiteral("PRIMA"));
            throw velmoro::registry::RegisterError("unable to open database file");
        });
    });
    QTest::mouseClick(form_->BitBtn3, Qt::LeftButton);
    QCOMPARE(windows_->boxes.failures, QStringList{"unable to open database file."});
    QCOMPARE(form_->Nome->text(), QStringLiteral("PRIMA"));
    QTest::keyClicks(form_->Cognome, QStringLiteral("a"));
    QCOMPARE(form_->Cognome->text(), QStringLiteral("A"));
}

QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
