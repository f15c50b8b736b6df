// The main window: controls, modes and the handlers that move between them.
#include "ui/Unit1.h"

#include <QKeyEvent>
#include <limits>

#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/controls/failure.h"

namespace velmoro::ui {
namespace {

// Lines of a fixed notice: a line ending in a blank runs on into the next one.
QString NoticeText(std::initializer_list<const char16_t*> lines) {
    QString text;
    for (const char16_t* line : lines) {
        if (!text.isEmpty() && !text.endsWith(QLatin1Char(' '))) {
            text.append(QLatin1Char('\n'));
        }
        text.append(QString::fromUtf16(line));
    }
    return text;
}

template <class Control>
Control* Placed(Control* control, const char* name, QRect place) {
    control->setObjectName(QLatin1String(name));
    control->setGeometry(place);
    return control;
}

}  // namespace

TForm1::TForm1(registry::MunicipalityRegister& municipalityRegister)
    : FormWindow(QStringLiteral("Calcolo Velmoro - Dravensi - 2011"), QSize(514, 323)),
      municipalityRegister(municipalityRegister) {
    setObjectName(QStringLiteral("Form1"));
    createControls();
    connectHandlers();
}

void TForm1::SetCompanionWindows(TForm2* form2, TForm3* form3) {
    Form2 = form2;
    Form3 = form3;
}

StaticText* TForm1::resultLabel(const char* name, QRect place, int pixelSize) {
    auto* label = Placed(new StaticText(this), name, place);
    label->setFont(tahoma(pixelSize));
    label->setColor(QColor(ResultLabelColor));
    label->setTransparent(true);
    return label;
}

void TForm1::createControls() {
    // Created in stacking order: each control covers the ones made before it.
    Image1 = Placed(new Picture(this), "Image1", QRect(-9, -8, 529, 337));
    Image1->setPicture(LoadPicture(QStringLiteral(":/velmoro/card.svg")));

    SpeedButton1 = Placed(new SpeedButton(this), "SpeedButton1", QRect(75, 134, 23, 23));
    SpeedButton1->setPicture(LoadPicture(QStringLiteral(":/velmoro/ledger.svg"), QSize(18, 18)));
    SpeedButton1->setToolTip(QStringLiteral("Calcola/Verifica"));

    SpeedButton2 = Placed(new SpeedButton(this), "SpeedButton2", QRect(407, 105, 16, 19));
    SpeedButton2->setText(QStringLiteral("..."));
    SpeedButton2->setToolTip(QStringLiteral("Varianti - Art. 6 D.M. 23/12/1976"));
    SpeedButton2->hide();

    partitaiva = Placed(new SpeedButton(this), "partitaiva", QRect(75, 104, 23, 23));
    partitaiva->setPicture(LoadPicture(QStringLiteral(":/velmoro/iva.svg"), QSize(18, 18)));
    partitaiva->setToolTip(QStringLiteral("Partita I.V.A."));

    Memo1 = Placed(
        new Notice(
            NoticeText({
                u"Anche se il Codice Fiscale appena calcolato è \"formalmente corretto\", "
                u"non significa che sia quello ",
                u"esatto. Soltanto il Ministero delle Finanze può stabilire se esso sia "
                u"corretto e attribuibile univocamente ",
                u"al soggetto indicato. Infatti, in presenza di soggetti con eguali dati "
                u"anagrafici, il Ministero delle ",
                u"Finanze attribuisce codici differenziati (e quindi particolari) in base ai "
                u"criteri indicati dall'Art. 6 del D.M. ",
                u"23/12/1976.",
            }),
            this),
        "Memo1", QRect(4, 4, 506, 79));
    Memo1->hide();

    StaticTextluogo = resultLabel("StaticTextluogo", QRect(214, 209, 191, 18), 13);
    StaticText1 = resultLabel("StaticText1", QRect(198, 105, 207, 18), 15);
    StaticText1->setTextColor(QColor(0, 0, 255));

    MaskEdit1 = Placed(new MaskedEdit(QStringLiteral(">LLLLLLccLccLcccL;1;_"), this), "MaskEdit1",
                       QRect(198, 105, 207, 21));
    MaskEdit1->hide();

    const QPixmap okPicture = LoadPicture(QStringLiteral(":/velmoro/ok.svg"));
    const QPixmap continuePicture = LoadPicture(QStringLiteral(":/velmoro/continua.svg"));
    const QPixmap clearPicture = LoadPicture(QStringLiteral(":/velmoro/pulisci.svg"));

    BitBtn2 = Placed(new BitButton(QStringLiteral("Continua"), continuePicture, this), "BitBtn2",
                     QRect(14, 279, 75, 25));
    BitBtn2->setDefaultButton(true);
    BitBtn2->hide();

    StaticTextsesso = resultLabel("StaticTextsesso", QRect(477, 105, 25, 18), 13);
    StaticTextdata = resultLabel("StaticTextdata", QRect(214, 271, 111, 18), 13);
    statictextcognome = resultLabel("statictextcognome", QRect(214, 146, 191, 18), 13);
    StaticTextnome = resultLabel("StaticTextnome", QRect(214, 176, 191, 18), 13);

    BitBtn1 = Placed(new BitButton(QStringLiteral("Calcola"), okPicture, this), "BitBtn1",
                     QRect(14, 279, 75, 25));
    BitBtn1->setDefaultButton(true);

    Cognome = Placed(new UpperCaseEdit(this), "Cognome", QRect(214, 146, 191, 21));
    Nome = Placed(new UpperCaseEdit(this), "Nome", QRect(214, 176, 191, 21));

    datanasc = Placed(new MaskedEdit(QStringLiteral("!99/99/0000;1;_"), this), "datanasc",
                      QRect(214, 266, 111, 21));

    sesso = Placed(new DropDownList(this), "sesso", QRect(477, 104, 32, 21));
    sesso->addItems({QStringLiteral("F"), QStringLiteral("M")});
    sesso->setCurrentIndex(1);

    StaticText2 = resultLabel("StaticText2", QRect(214, 243, 62, 18), 13);

    comune = Placed(new UpperCaseEdit(this), "comune", QRect(214, 207, 191, 21));
    for (UpperCaseEdit* edit : {Cognome, Nome, comune}) {
        edit->setMaxLength(std::numeric_limits<int>::max());
    }

    DBGrid1 = Placed(new DataGrid(this), "DBGrid1", QRect(214, 227, 191, 95));
    DBGrid1->setColumnTitles({QStringLiteral("comune")});
    DBGrid1->setTitleFont(tahoma(11));
    DBGrid1->hide();
    DBGrid1->setEnabled(false);

    BitBtn3 = Placed(new BitButton(QStringLiteral("Pulisci"), clearPicture, this), "BitBtn3",
                     QRect(14, 248, 75, 25));

    BitBtn4 = Placed(new BitButton(QStringLiteral("Verifica"), okPicture, this), "BitBtn4",
                     QRect(14, 279, 75, 25));
    BitBtn4->setDefaultButton(true);
    BitBtn4->hide();

    BitBtn5 = Placed(new BitButton(QStringLiteral("Pulisci"), clearPicture, this), "BitBtn5",
                     QRect(14, 248, 75, 25));
    BitBtn5->hide();

    Memo2 = Placed(new Notice(NoticeText({
                                  u"ATTENZIONE! il codice fiscale inserito si riferisce ad un "
                                  u"soggetto in omocodìa. In presenza di soggetti ",
                                  u"con eguali dati anagrafici, il Ministero delle Finanze "
                                  u"attribuisce codici differenziati (e quindi particolari) in ",
                                  u"base ai criteri indicati dall'Art. 6 del D.M. 23/12/1976.",
                              }),
                              this),
                   "Memo2", QRect(4, 4, 506, 79));
    Memo2->hide();

    BitBtn6 = Placed(new BitButton(QStringLiteral("Continua"), continuePicture, this), "BitBtn6",
                     QRect(14, 279, 75, 25));
    BitBtn6->setDefaultButton(true);
    BitBtn6->hide();

    // Keyboard order: sesso, the four inputs, then the buttons and the code field.
    QWidget* const tabOrder[] = {sesso,   Cognome, Nome,    comune,  datanasc,  BitBtn1, DBGrid1,
                                 BitBtn2, BitBtn3, BitBtn4, BitBtn5, MaskEdit1, BitBtn6};
    for (std::size_t i = 0; i + 1 < std::size(tabOrder); ++i) {
        setTabOrder(tabOrder[i], tabOrder[i + 1]);
    }
}

void TForm1::connectHandlers() {
    connect(SpeedButton1, &QToolButton::clicked, this,
            [this] { Guarded([this] { SpeedButton1Click(SpeedButton1); }); });
    connect(SpeedButton2, &QToolButton::clicked, this,
            [this] { Guarded([this] { SpeedButton2Click(SpeedButton2); }); });
    connect(partitaiva, &QToolButton::clicked, this,
            [this] { Guarded([this] { partitaivaClick(partitaiva); }); });
    connect(BitBtn1, &QPushButton::clicked, this,
            [this] { Guarded([this] { BitBtn1Click(BitBtn1); }); });
    connect(BitBtn2, &QPushButton::clicked, this,
            [this] { Guarded([this] { BitBtn2Click(BitBtn2); }); });
    connect(BitBtn3, &QPushButton::clicked, this,
            [this] { Guarded([this] { BitBtn3Click(BitBtn3); }); });
    connect(BitBtn4, &QPushButton::clicked, this,
            [this] { Guarded([this] { BitBtn4Click(BitBtn4); }); });
    connect(BitBtn5, &QPushButton::clicked, this,
            [this] { Guarded([this] { BitBtn3Click(BitBtn5); }); });
    connect(BitBtn6, &QPushButton::clicked, this,
            [this] { Guarded([this] { BitBtn6Click(BitBtn6); }); });
    connect(Cognome, &UpperCaseEdit::keyUp, this,
            [this](QKeyEvent* key) { Guarded([&] { CognomeKeyUp(Cognome, key); }); });
    connect(Nome, &UpperCaseEdit::keyUp, this,
            [this](QKeyEvent* key) { Guarded([&] { NomeKeyUp(Nome, key); }); });
    connect(comune, &UpperCaseEdit::focusEntered, this,
            [this] { Guarded([this] { comuneEnter(comune); }); });
    connect(comune, &UpperCaseEdit::focusLeft, this,
            [this] { Guarded([this] { comuneExit(comune); }); });
    connect(comune, &UpperCaseEdit::keyUp, this,
            [this](QKeyEvent* key) { Guarded([&] { comuneKeyUp(comune, key); }); });
    connect(DBGrid1, &DataGrid::cellClicked, this,
            [this](int, int column) { Guarded([&] { DBGrid1CellClick(column); }); });
    connect(DBGrid1, &DataGrid::focusLeft, this,
            [this] { Guarded([this] { DBGrid1Exit(DBGrid1); }); });
}

void TForm1::windowActivated() {
    if (!activatedOnce_) {
        activatedOnce_ = true;
        FormActivate(this);
    }
}

void TForm1::closeQuery(bool& canClose) {
    FormCloseQuery(this, canClose);
}

void SetResultLabelsVisible(TForm1& form, bool visible) {
    for (StaticText* label :
         {form.StaticText1, form.StaticText2, form.statictextcognome, form.StaticTextnome,
          form.StaticTextluogo, form.StaticTextdata, form.StaticTextsesso}) {
        label->setVisible(visible);
    }
    if (!visible) {
        form.StaticText1->setColor(QColor(ResultLabelColor));
    }
}

void TForm1::FormActivate(QObject*) {
    SetResultLabelsVisible(*this, false);
    Cognome->setFocus();
}

void TForm1::FormCloseQuery(QObject*, bool& CanClose) {
    // The close goes ahead even when the register fails to close.
    CanClose = true;
    municipalityRegister.CloseRegister();
}

void TForm1::SpeedButton1Click(QObject*) {
    for (QWidget* control :
         std::initializer_list<QWidget*>{Cognome, Nome, comune, datanasc, sesso, BitBtn3, BitBtn1,
                                         BitBtn4, BitBtn5, MaskEdit1}) {
        control->setVisible(!IsShown(control));
    }
    if (IsShown(MaskEdit1)) {
        MaskEdit1->setFocus();
    }
    if (IsShown(Cognome)) {
        Cognome->setFocus();
    }
    BitBtn3Click(BitBtn3);
}

void TForm1::BitBtn3Click(QObject*) {
    Cognome->clear();
    Nome->clear();
    comune->clear();
    datanasc->clear();
    sesso->setCurrentIndex(1);
    StaticText2->setText(QString());
    MaskEdit1->clear();
    if (IsShown(MaskEdit1)) {
        MaskEdit1->setFocus();
    }
    if (IsShown(Cognome)) {
        Cognome->setFocus();
    }
    for (StaticText* label :
         {statictextcognome, StaticTextnome, StaticTextluogo, StaticTextdata, StaticTextsesso}) {
        label->setText(QString());
    }
    StaticText1->setTransparent(true);
    Memo2->hide();
}

void TForm1::BitBtn2Click(QObject*) {
    for (QWidget* control : std::initializer_list<QWidget*>{Cognome, Nome, comune, datanasc, sesso,
                                                            BitBtn1, BitBtn3}) {
        control->show();
    }
    BitBtn2->hide();
    SpeedButton1->show();
    partitaiva->show();
    SpeedButton2->hide();
    Memo1->hide();
    for (StaticText* label : {StaticText1, statictextcognome, StaticTextnome, StaticTextluogo,
                              StaticTextdata, StaticTextsesso}) {
        label->setText(QString());
    }
    SetResultLabelsVisible(*this, false);
    if (IsShown(Cognome)) {
        Cognome->setFocus();
    }
    Memo2->hide();
}

void TForm1::BitBtn6Click(QObject*) {
    MaskEdit1->show();
    BitBtn4->show();
    BitBtn5->show();
    BitBtn6->hide();
    for (StaticText* label : {statictextcognome, StaticTextnome, StaticTextluogo, StaticTextdata,
                              StaticTextsesso, StaticText2, StaticText1}) {
        label->setText(QString());
    }
    SpeedButton1->show();
    partitaiva->show();
    Memo2->hide();
    SetResultLabelsVisible(*this, false);
    StaticText1->setTransparent(true);
    MaskEdit1->setFocus();
}

void TForm1::partitaivaClick(QObject*) {
    if (Form3 != nullptr) {
        Form3->showModal();
    }
}

void TForm1::SpeedButton2Click(QObject*) {
    if (Form2 != nullptr) {
        Form2->showModal();
    }
}

void TForm1::showComputeResult() {
    for (QWidget* control : std::initializer_list<QWidget*>{Cognome, Nome, comune, datanasc, sesso,
                                                            BitBtn1, BitBtn3}) {
        control->hide();
    }
    BitBtn2->show();
    SpeedButton2->show();
    SpeedButton1->hide();
    partitaiva->hide();
    Memo1->show();
    SetResultLabelsVisible(*this, true);
}

void TForm1::showVerifyResult() {
    MaskEdit1->hide();
    BitBtn4->hide();
    BitBtn5->hide();
    BitBtn6->show();
    SpeedButton1->hide();
    partitaiva->hide();
    SetResultLabelsVisible(*this, true);
}

// The compute command.
void TForm1::BitBtn1Click(QObject*) {}

// The verify command.
void TForm1::BitBtn4Click(QObject*) {}

// The accent keys of the name fields.
void TForm1::CognomeKeyUp(QObject*, QKeyEvent*) {}

void TForm1::NomeKeyUp(QObject*, QKeyEvent*) {}

// The birthplace suggestion list.
void TForm1::comuneEnter(QObject*) {}

void TForm1::comuneExit(QObject*) {}

void TForm1::comuneKeyUp(QObject*, QKeyEvent*) {}

void TForm1::DBGrid1CellClick(int) {}

void TForm1::DBGrid1Exit(QObject*) {}

}  // namespace velmoro::ui
