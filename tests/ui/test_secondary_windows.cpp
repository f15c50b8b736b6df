// The variants window and the VAT number window, opened from the main window.
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "windows_fixture.h"

using namespace velmoro::ui;
using velmoro::ui::testing::FocusedName;
using velmoro::ui::testing::ShownControls;
using velmoro::ui::testing::Sorted;
using velmoro::ui::testing::WhenModal;

namespace {

const QString kRefused = QStringLiteral("Invalid input value.  Use escape key to abandon changes.");

const QStringList kEntryFace = Sorted({"Label1", "MaskEdit1", "BitBtn1", "BitBtn2"});
const QStringList kResultFace = Sorted({"Label1", "MaskEdit1", "Label2", "BitBtn3"});

}  // namespace

class SecondaryWindowsTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();

    void vatWindowOpensWithFocusInEmptyField();
    void vatVerdict_data();
    void vatVerdict();
    void vatEnterWorksTheButtonOfTheFace();
    void vatCloseInResultFaceKeepsTheFace();
    void vatChiudiClosesAndEmpties();
    void vatIncompleteNumberRefusesClick_data();
    void vatIncompleteNumberRefusesClick();

    void escapeClosesNeitherWindow_data();
    void escapeClosesNeitherWindow();
    void closingEitherWindowMakesTheMainWindowActiveAgain_data();
    void closingEitherWindowMakesTheMainWindowActiveAgain();
    void variantsWindowKeepsItsListAndEdits();
    void variantsWindowChiudiWorksOnlyWhenFocused();

  private:
    void openVat();
    std::unique_ptr<testing::Windows> windows_;
    TForm3* form3_ = nullptr;
};

void SecondaryWindowsTest::init() {
    windows_ = std::make_unique<testing::Windows>();
    QVERIFY(windows_->started);
    form3_ = windows_->form3.get();
}

void SecondaryWindowsTest::cleanup() {
    form3_ = nullptr;
    windows_.reset();
}

// The VAT number window shown as the IVA button shows it, without the nested
// loop, so that a test can act on it step by step.
void SecondaryWindowsTest::openVat() {
    form3_->showCentered();
    QVERIFY(QTest::qWaitForWindowActive(form3_));
}

void SecondaryWindowsTest::vatWindowOpensWithFocusInEmptyField() {
    QString focused;
    QString text;
    bool mainBlocked = false;
    WhenModal(*form3_, [&] {
        focused = FocusedName();
        text = form3_->MaskEdit1->text();
        mainBlocked = QApplication::activeModalWidget() == form3_;
        form3_->close();
    });
    QTest::mouseClick(windows_->form1->partitaiva, Qt::LeftButton);
    QCOMPARE(focused, QStringLiteral("MaskEdit1"));
    QCOMPARE(text, QString(11, QLatin1Char(' ')));
    QVERIFY(mainBlocked);
    QVERIFY(!form3_->isVisible());
    QCOMPARE(form3_->windowTitle(), QStringLiteral("Verifica Partita I.V.A."));
    QCOMPARE(form3_->size(), QSize(339, 124));
    QCOMPARE(form3_->Label1->text(),
             QStringLiteral(
                 "Inserisci la partita I.V.A. da controllare e premi il pulsante \"Verifica\"."));
    // Back in the main window, in the mode it was left in.
    QVERIFY(!windows_->form1->Cognome->isHidden());
    QVERIFY(windows_->form1->StaticText1->isHidden());
}

void SecondaryWindowsTest::vatVerdict_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<QString>("verdict");
    // What a number with a right check digit lacks to be a partita IVA, beside the verdict.
    QTest::addColumn<QString>("notice");
    QTest::newRow("right check digit of a temporary code")
        << "12345678903" << false << "Corretta!"
        << "codice provvisorio (ufficio 890), non una partita IVA";
    QTest::newRow("wrong check digit") << "12345678904" << false << "Errata!"
                                       << "";
    QTest::newRow("sum ending in zero") << "12345678960" << false << "Corretta!"
                                        << "codice provvisorio (ufficio 896), non una partita IVA";
    QTest::newRow("partita IVA of a VAT office") << "00743110157" << false << "Corretta!"
                                                 << "";
    QTest::newRow("untouched empty field") << "" << false << "Errata!"
                                           << "";
    QTest::newRow("incomplete number by Enter") << "1234567890" << true << "Errata!"
                                                << "";
    QTest::newRow("number 0000000 by Enter") << "00000000018" << true << "Corretta!"
                                             << "numero 0000000, mai valido";
}

void SecondaryWindowsTest::vatVerdict() {
    QFETCH(QString, typed);
    QFETCH(bool, byEnter);
    QFETCH(QString, verdict);
    QFETCH(QString, notice);
    openVat();
    QTest::keyClicks(form3_->MaskEdit1, typed);
    if (byEnter) {
        QTest::keyClick(form3_->MaskEdit1, Qt::Key_Return);
    } else {
        QTest::mouseClick(form3_->BitBtn1, Qt::LeftButton);
    }
    QVERIFY(windows_->boxes.failures.isEmpty());
    QCOMPARE(ShownControls(*form3_),
             notice.isEmpty() ? kResultFace : Sorted(kResultFace + QStringList{"Label3"}));
    QCOMPARE(form3_->Label2->text(), verdict);
    if (!notice.isEmpty()) {
        QCOMPARE(form3_->Label3->text(), notice);
        // Beside the verdict, inside the window, clear of the buttons.
        QVERIFY(form3_->Label3->x() > form3_->Label2->x() + form3_->Label2->width());
        QVERIFY(form3_->Label3->geometry().right() < form3_->width());
        QVERIFY(form3_->Label3->geometry().bottom() < form3_->BitBtn1->y());
        QVERIFY(form3_->Label3->heightForWidth(form3_->Label3->width()) <=
                form3_->Label3->height());
    }
    QVERIFY(form3_->Label2->width() > 5);
    QCOMPARE(form3_->Label2->height(), 19);
    QCOMPARE(form3_->Label2->font().pixelSize(), 16);
    QCOMPARE(form3_->MaskEdit1->text().trimmed(), typed);
}

void SecondaryWindowsTest::vatEnterWorksTheButtonOfTheFace() {
    openVat();
    QTest::keyClicks(form3_->MaskEdit1, QStringLiteral("12345678903"));
    QTest::keyClick(form3_->MaskEdit1, Qt::Key_Return);
    QCOMPARE(ShownControls(*form3_), Sorted(kResultFace + QStringList{"Label3"}));
    QCOMPARE(FocusedName(), QStringLiteral("MaskEdit1"));
    QTest::keyClick(form3_->MaskEdit1, Qt::Key_Return);
    QCOMPARE(ShownControls(*form3_), kEntryFace);
    QCOMPARE(form3_->MaskEdit1->text(), QStringLiteral("12345678903"));
    QCOMPARE(FocusedName(), QStringLiteral("MaskEdit1"));
}

void SecondaryWindowsTest::vatCloseInResultFaceKeepsTheFace() {
    WhenModal(*form3_, [&] {
        QTest::keyClicks(form3_->MaskEdit1, QStringLiteral("12345678904"));
        QTest::mouseClick(form3_->BitBtn1, Qt::LeftButton);
        form3_->close();  // the title bar's close box
    });
    QTest::mouseClick(windows_->form1->partitaiva, Qt::LeftButton);
    QVERIFY(!form3_->isVisible());

    QStringList shown;
    QString text;
    QString focused;
    WhenModal(*form3_, [&] {
        shown = ShownControls(*form3_);
        text = form3_->MaskEdit1->text();
        focused = FocusedName();
        form3_->close();
    });
    QTest::mouseClick(windows_->form1->partitaiva, Qt::LeftButton);
    QCOMPARE(shown, kResultFace);
    QCOMPARE(form3_->Label2->text(), QStringLiteral("Errata!"));
    QCOMPARE(text, QString(11, QLatin1Char(' ')));
    QCOMPARE(focused, QStringLiteral("MaskEdit1"));
}

void SecondaryWindowsTest::vatChiudiClosesAndEmpties() {
    openVat();
    QTest::keyClicks(form3_->MaskEdit1, QStringLiteral("12345678903"));
    QTest::mouseClick(form3_->BitBtn2, Qt::LeftButton);
    QVERIFY(!form3_->isVisible());
    QCOMPARE(form3_->MaskEdit1->text(), QString(11, QLatin1Char(' ')));
    QCOMPARE(ShownControls(*form3_), kEntryFace);
    QVERIFY(windows_->boxes.failures.isEmpty());
}

void SecondaryWindowsTest::vatIncompleteNumberRefusesClick_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("Verifica") << "BitBtn1";
    QTest::newRow("Chiudi") << "BitBtn2";
}

void SecondaryWindowsTest::vatIncompleteNumberRefusesClick() {
    QFETCH(QString, button);
    openVat();
    QTest::keyClicks(form3_->MaskEdit1, QStringLiteral("12345"));
    QTest::mouseClick(form3_->findChild<QWidget*>(button), Qt::LeftButton);
    QCOMPARE(windows_->boxes.failures, QStringList{kRefused});
    QVERIFY(form3_->isVisible());
    QCOMPARE(ShownControls(*form3_), kEntryFace);
    QCOMPARE(FocusedName(), QStringLiteral("MaskEdit1"));
    QCOMPARE(form3_->MaskEdit1->cursorPosition(), 5);
    // Escape gives back the empty field, which may then be left.
    QTest::keyClick(form3_->MaskEdit1, Qt::Key_Escape);
    QCOMPARE(form3_->MaskEdit1->text(), QString(11, QLatin1Char(' ')));
    QVERIFY(form3_->isVisible());
    QTest::mouseClick(form3_->findChild<QWidget*>(button), Qt::LeftButton);
    QCOMPARE(windows_->boxes.failures.size(), 1);
}

void SecondaryWindowsTest::escapeClosesNeitherWindow_data() {
    QTest::addColumn<bool>("variants");
    QTest::newRow("variants window") << true;
    QTest::newRow("VAT number window") << false;
}

void SecondaryWindowsTest::escapeClosesNeitherWindow() {
    QFETCH(bool, variants);
    TForm1& form1 = *windows_->form1;
    FormWindow* window = variants ? static_cast<FormWindow*>(windows_->form2.get()) : form3_;
    if (variants) {
        form1.showComputeResult();
    }
    bool stayedOpen = false;
    WhenModal(*window, [&] {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused != nullptr ? focused : window, Qt::Key_Escape);
        stayedOpen = window->isVisible();
        window->close();
    });
    QTest::mouseClick(variants ? form1.SpeedButton2 : form1.partitaiva, Qt::LeftButton);
    QVERIFY(stayedOpen);
    QVERIFY(!window->isVisible());
}

void SecondaryWindowsTest::closingEitherWindowMakesTheMainWindowActiveAgain_data() {
    escapeClosesNeitherWindow_data();
}

void SecondaryWindowsTest::closingEitherWindowMakesTheMainWindowActiveAgain() {
    QFETCH(bool, variants);
    TForm1& form1 = *windows_->form1;
    FormWindow* window = variants ? static_cast<FormWindow*>(windows_->form2.get()) : form3_;
    if (variants) {
        form1.showComputeResult();
    }
    const QString focusedBefore = FocusedName();
    WhenModal(*window, [&] { window->close(); });
    QTest::mouseClick(variants ? form1.SpeedButton2 : form1.partitaiva, Qt::LeftButton);
    // The keys typed next reach the main window, where the focus was left.
    QTRY_COMPARE(QApplication::activeWindow(), &form1);
    QCOMPARE(FocusedName(), focusedBefore);
}

void SecondaryWindowsTest::variantsWindowKeepsItsListAndEdits() {
    TForm1& form1 = *windows_->form1;
    TForm2& form2 = *windows_->form2;
    QCOMPARE(form2.windowTitle(), QStringLiteral("Possibili varianti"));
    QCOMPARE(form2.size(), QSize(419, 218));
    QVERIFY(form2.Memo2->toPlainText().startsWith(
        QStringLiteral("In presenza di soggetti con eguali dati anagrafici, il Ministero")));
    QVERIFY(form2.Memo2->toPlainText().endsWith(
        QStringLiteral("23/12/1976.\nQui a lato potete trovare tutti i 128 codici attribuibili "
                       "al soggetto.")));
    form2.Memo1->setPlainText(QStringLiteral("RSSMRA80A01H501U\nRSSMRA80A01H50MF"));
    form1.showComputeResult();

    QString focused;
    WhenModal(form2, [&] {
        focused = FocusedName();
        form2.Memo1->moveCursor(QTextCursor::End);
        QTest::keyClick(form2.Memo1, Qt::Key_Return);  // a new line, the window stays
        QTest::keyClicks(form2.Memo1, QStringLiteral("NOTA"));
        QTest::mouseClick(form2.BitBtn1, Qt::LeftButton);
    });
    QTest::mouseClick(form1.SpeedButton2, Qt::LeftButton);
    QCOMPARE(focused, QStringLiteral("Memo1"));
    QVERIFY(!form2.isVisible());

    QString text;
    WhenModal(form2, [&] {
        text = form2.Memo1->toPlainText();
        form2.close();
    });
    QTest::mouseClick(form1.SpeedButton2, Qt::LeftButton);
    QCOMPARE(text, QStringLiteral("RSSMRA80A01H501U\nRSSMRA80A01H50MF\nNOTA"));
    // The main window is still showing its result.
    QVERIFY(!form1.StaticText1->isHidden());
    QVERIFY(!form1.BitBtn2->isHidden());
}

void SecondaryWindowsTest::variantsWindowChiudiWorksOnlyWhenFocused() {
    TForm1& form1 = *windows_->form1;
    TForm2& form2 = *windows_->form2;
    form1.showComputeResult();
    bool openAfterEnterInList = false;
    QString focusedAfterTab;
    bool closedByEnter = false;
    WhenModal(form2, [&] {
        form2.Memo1->setFocus();
        QTest::keyClick(form2.Memo1, Qt::Key_Return);
        openAfterEnterInList = form2.isVisible();
        QTest::keyClick(form2.Memo1, Qt::Key_Tab);
        focusedAfterTab = FocusedName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        closedByEnter = !form2.isVisible();
    });
    QTest::mouseClick(form1.SpeedButton2, Qt::LeftButton);
    QVERIFY(openAfterEnterInList);
    QCOMPARE(focusedAfterTab, QStringLiteral("BitBtn1"));
    QVERIFY(closedByEnter);
}

QTEST_MAIN(SecondaryWindowsTest)
#include "test_secondary_windows.moc"
