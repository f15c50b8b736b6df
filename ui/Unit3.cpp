// The VAT number window.
#include "ui/Unit3.h"

#include <QApplication>

#include <string>

#include "rules/messages.h"
#include "rules/vat_number.h"
#include "ui/controls/accessibility.h"
#include "ui/controls/failure.h"
#include "ui/controls/focus.h"
#include "ui/controls/labels.h"
#include "ui/controls/text1252.h"

namespace velmoro::ui {

TForm3::TForm3() : FormWindow(QStringLiteral("Verifica Partita I.V.A."), QSize(339, 124)) {
    setObjectName(QStringLiteral("Form3"));
    setDialog(true);

    Label1 = new QLabel(
        QStringLiteral(
            "Inserisci la partita I.V.A. da controllare e premi il pulsante \"Verifica\"."),
        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // The caption's own width where the font runs a little wider than the design's.
    Label1->setGeometry(8, 12, qMax(325, Label1->sizeHint().width()), 13);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(159, 38, 5, 19);
    Label2->setFont(tahoma(16));
    Label2->hide();
    Label2->setAccessibleName(QStringLiteral("Esito"));

    // The office notice, beside the verdict in the room the window has left.
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(tahoma(11));
    Label3->setWordWrap(true);
    Label3->hide();

    MaskEdit1 = new MaskedEdit(QStringLiteral("00000000000;1;_"), this);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    MaskEdit1->setGeometry(8, 35, 145, 27);
    MaskEdit1->setFont(tahoma(16));
    MaskEdit1->setAccessibleName(QStringLiteral("Partita IVA"));

    const QPixmap okPicture = LoadPicture(QStringLiteral(":/velmoro/ok.svg"));
    BitBtn1 = new BitButton(QStringLiteral("Verifica"), okPicture, this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(78, 88, 75, 25);
    BitBtn1->setDefaultButton(true);

    BitBtn2 = new BitButton(QStringLiteral("Chiudi"),
                            LoadPicture(QStringLiteral(":/velmoro/chiudi.svg")), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(196, 88, 75, 25);
    BitBtn2->setClosesWindow(true);

    BitBtn3 = new BitButton(QStringLiteral("Continua"),
                            LoadPicture(QStringLiteral(":/velmoro/continua.svg")), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setGeometry(136, 88, 75, 25);
    BitBtn3->setDefaultButton(true);
    BitBtn3->hide();

    setTabOrder(MaskEdit1, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, BitBtn3);

    ConnectHandler(BitBtn1, &QPushButton::clicked, this, &TForm3::BitBtn1Click);
    ConnectHandler(BitBtn3, &QPushButton::clicked, this, &TForm3::BitBtn3Click);
    // Connected after the handlers, so that it runs once each has hidden its button.
    for (BitButton* button : {BitBtn1, BitBtn3}) {
        ConnectGuarded(button, &QPushButton::clicked, this,
                       [this](bool) { focusFieldAfterClick(); });
    }
}

// A clicked button that hides itself leaves no control focused; Enter, which
// works the same buttons, leaves the focus in the field, and so does the click.
void TForm3::focusFieldAfterClick() {
    QWidget* focused = QApplication::focusWidget();
    if (isVisible() && (focused == nullptr || focused == this)) {
        MaskEdit1->setFocus(Qt::MouseFocusReason);
    }
}

void TForm3::windowActivated() {
    FormActivate(this);
}

void TForm3::closeQuery(bool& canClose) {
    FormCloseQuery(this, canClose);
}

void TForm3::FormActivate(QObject*) {
    FocusField(MaskEdit1);
}

void TForm3::FormCloseQuery(QObject*, bool& CanClose) {
    CanClose = true;
    MaskEdit1->clear();
}

void TForm3::BitBtn1Click(QObject*) {
    const rules::NumericCodeCheck check = rules::CheckNumericCode(ToWindows1252(MaskEdit1->text()));
    const std::string_view verdict =
        check.checkDigitRight ? rules::VatNumberRight : rules::VatNumberWrong;
    Label2->setText(QString::fromUtf8(verdict.data(), static_cast<qsizetype>(verdict.size())));
    // The verdict widens the label to fit; its height stays.
    Label2->resize(qMax(5, Label2->sizeHint().width()), 19);
    Label2->show();
    const std::string notice = rules::VatNumberNotice(check);
    Label3->setText(QString::fromStdString(notice));
    const int left = Label2->x() + Label2->width() + 6;
    Label3->setGeometry(left, 33, width() - left - 4, 50);
    Label3->setVisible(!notice.empty());
    BitBtn3->show();
    BitBtn1->hide();
    BitBtn2->hide();
    Label2->setAccessibleDescription(Label2->text());
    Announce(Label2);
    if (Label3->isVisible()) {
        Announce(Label3);
    }
}

void TForm3::BitBtn3Click(QObject*) {
    Label2->hide();
    Label3->hide();
    BitBtn3->hide();
    BitBtn1->show();
    BitBtn2->show();
    // The number stays for editing, selected, so that the next one typed replaces it.
    FocusField(MaskEdit1);
}

}  // namespace velmoro::ui
