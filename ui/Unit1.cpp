// The main window: controls, modes and the handlers that move between them.
#include "ui/Unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <array>
#include <filesystem>
#include <functional>
#include <limits>
#include <string_view>
#include <system_error>

#include "register/file_uri.h"
#include "register/municipality_register.h"
#include "rules/accent_keys.h"
#include "rules/compute.h"
#include "rules/dates.h"
#include "rules/messages.h"
#include "rules/name_text.h"
#include "rules/omocodia.h"
#include "rules/verify.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/controls/accessibility.h"
#include "ui/controls/failure.h"
#include "ui/controls/focus.h"
#include "ui/controls/text1252.h"

namespace velmoro::ui {
namespace {

// One of the texts the window shares with the tool.
QString SharedText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Lines of a fixed notice: a line ending in a blank runs on into the next one.
void AppendNoticeLine(QString& text, const QString& line) {
    if (!text.isEmpty() && !text.endsWith(QLatin1Char(' '))) {
        text.append(QLatin1Char('\n'));
    }
    text.append(line);
}

QString NoticeText(std::initializer_list<const char16_t*> lines) {
    QString text;
    for (const char16_t* line : lines) {
        AppendNoticeLine(text, QString::fromUtf16(line));
    }
    return text;
}

// The same from the shared texts, in UTF-8.
template <std::size_t Count>
QString NoticeText(const std::array<std::string_view, Count>& lines) {
    QString text;
    for (const std::string_view line : lines) {
        AppendNoticeLine(text, SharedText(line));
    }
    return text;
}

std::u32string CodePoints(const QString& text) {
    const QList<uint> ucs4 = text.toUcs4();
    return std::u32string(ucs4.begin(), ucs4.end());
}

QString FromCodePoints(const std::u32string& codePoints) {
    return QString::fromUcs4(codePoints.data(), static_cast<qsizetype>(codePoints.size()));
}

// What the surname, given-name and birthplace fields make of typed and pasted text.
QString TypedName(const QString& text) {
    return FromCodePoints(rules::TypedNameText(CodePoints(text)));
}

QString PastedName(const QString& text) {
    return FromCodePoints(rules::PastedNameText(CodePoints(text)));
}

std::optional<QString> PastedDate(const QString& text) {
    const std::optional<rules::Text> date = rules::PastedDateText(ToWindows1252(text));
    return date ? std::optional<QString>(FromWindows1252(*date)) : std::nullopt;
}

template <class Control>
Control* Placed(Control* control, const char* name, QRect place) {
    control->setObjectName(QLatin1String(name));
    control->setGeometry(place);
    return control;
}

}  // namespace

namespace {

// Sets a widget's hint just before it is shown, from what it says then.
class HintWhenShown : public QObject {
  public:
    HintWhenShown(QWidget* widget, std::function<void()> update)
        : QObject(widget), update_(std::move(update)) {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ToolTip) {
            update_();
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> update_;
};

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
    SpeedButton1->setHint(QStringLiteral("Calcola/Verifica"), QKeySequence(Qt::Key_F2));

    SpeedButton2 = Placed(new SpeedButton(this), "SpeedButton2", QRect(407, 105, 16, 19));
    SpeedButton2->setText(QStringLiteral("..."));
    SpeedButton2->setHint(QStringLiteral("Varianti - Art. 6 D.M. 23/12/1976"),
                          QKeySequence(Qt::Key_F4));
    SpeedButton2->hide();

    partitaiva = Placed(new SpeedButton(this), "partitaiva", QRect(75, 104, 23, 23));
    partitaiva->setPicture(LoadPicture(QStringLiteral(":/velmoro/iva.svg"), QSize(18, 18)));
    partitaiva->setHint(QStringLiteral("Partita I.V.A."), QKeySequence(Qt::Key_F3));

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
    new HintWhenShown(Image1, [this] { showRegisterHint(); });

    StaticTextluogo = resultLabel("StaticTextluogo", QRect(214, 209, 191, 18), 13);
    StaticText1 = resultLabel("StaticText1", QRect(198, 105, 207, 18), 15);
    StaticText1->setTextColor(QColor(0, 0, 255));
    StaticText1->setContextMenuPolicy(Qt::CustomContextMenu);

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
    datanasc->setPasteRule(PastedDate);

    sesso = Placed(new DropDownList(this), "sesso", QRect(477, 104, 32, 21));
    sesso->addItems({QStringLiteral("F"), QStringLiteral("M")});
    sesso->setCurrentIndex(1);
    sesso->setItemHeight(13);

    StaticText2 = resultLabel("StaticText2", QRect(214, 243, 62, 18), 13);

    comune = Placed(new UpperCaseEdit(this), "comune", QRect(214, 207, 191, 21));
    for (UpperCaseEdit* edit : {Cognome, Nome, comune}) {
        edit->setMaxLength(std::numeric_limits<int>::max());
        edit->setTypingRule(TypedName);
        edit->setPastingRule(PastedName);
    }

    DBGrid1 = Placed(new DataGrid(this), "DBGrid1", QRect(214, 227, 191, 95));
    DBGrid1->setColumnTitles({QStringLiteral("comune")});
    DBGrid1->setTitleFont(tahoma(11));
    // Wide enough for the longer names beside the indicator and the scroll bar.
    DBGrid1->horizontalHeader()->setDefaultSectionSize(160);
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

    Memo2 = Placed(new Notice(NoticeText(rules::OmocodiaNoticeLines), this), "Memo2",
                   QRect(4, 4, 506, 79));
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

    // What a screen reader reads: each field by its caption on the card, each
    // result label by what it shows (the code's own by the face it is on).
    const std::pair<QWidget*, const char*> readNames[] = {
        {Image1, "Tessera sanitaria"},
        {Cognome, "Cognome"},
        {Nome, "Nome"},
        {comune, "Luogo di nascita"},
        {datanasc, "Data di nascita"},
        {sesso, "Sesso"},
        {MaskEdit1, "Codice fiscale"},
        {DBGrid1, "Comuni"},
        {StaticText1, "Codice fiscale calcolato"},
        {StaticText2, "Provincia"},
        {statictextcognome, "Cognome"},
        {StaticTextnome, "Nome"},
        {StaticTextluogo, "Luogo di nascita"},
        {StaticTextdata, "Data di nascita"},
        {StaticTextsesso, "Sesso"},
        {Memo1, "Avviso"},
        {Memo2, "Avviso di omocodia"},
    };
    for (const auto& [control, name] : readNames) {
        control->setAccessibleName(QString::fromUtf8(name));
    }
    Memo2->setAlert(true);
}

void TForm1::connectHandlers() {
    ConnectHandler(SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
    ConnectHandler(SpeedButton2, &QToolButton::clicked, this, &TForm1::SpeedButton2Click);
    ConnectHandler(partitaiva, &QToolButton::clicked, this, &TForm1::partitaivaClick);
    ConnectHandler(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    ConnectHandler(BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
    ConnectHandler(BitBtn3, &QPushButton::clicked, this, &TForm1::BitBtn3Click);
    ConnectHandler(BitBtn4, &QPushButton::clicked, this, &TForm1::BitBtn4Click);
    ConnectHandler(BitBtn5, &QPushButton::clicked, this, &TForm1::BitBtn3Click);
    ConnectHandler(BitBtn6, &QPushButton::clicked, this, &TForm1::BitBtn6Click);
    accentKeys_ = new AccentKeyWatch(this);
    for (UpperCaseEdit* field : {Cognome, Nome, comune}) {
        field->installEventFilter(accentKeys_);
    }
    ConnectHandler(Cognome, &UpperCaseEdit::keyUp, this, &TForm1::CognomeKeyUp);
    ConnectHandler(Nome, &UpperCaseEdit::keyUp, this, &TForm1::NomeKeyUp);
    ConnectHandler(comune, &UpperCaseEdit::focusEntered, this, &TForm1::comuneEnter);
    ConnectHandler(comune, &UpperCaseEdit::focusLeft, this, &TForm1::comuneExit);
    ConnectHandler(comune, &UpperCaseEdit::keyUp, this, &TForm1::comuneKeyUp);
    ConnectHandler(comune, &UpperCaseEdit::keyDown, this, &TForm1::comuneKeyDown);
    ConnectHandler(comune, &UpperCaseEdit::changedWithoutKey, this, &TForm1::comuneChange);
    ConnectGuarded(DBGrid1, &DataGrid::cellClicked, this,
                   [this](int, int column) { DBGrid1CellClick(column); });
    ConnectHandler(DBGrid1, &DataGrid::focusLeft, this, &TForm1::DBGrid1Exit);
    ConnectHandler(StaticText1, &QWidget::customContextMenuRequested, this,
                   &TForm1::StaticText1ContextPopup);
}

void TForm1::windowActivated() {
    if (!activatedOnce_) {
        activatedOnce_ = true;
        FormActivate(this);
    }
}

// The card's hint tells which register is read and how current it is, as it
// is when the hint is shown; a register that cannot be read says why there.
void TForm1::showRegisterHint() {
    const std::filesystem::path& file = municipalityRegister.DataFile();
    QString hint;
    try {
        std::error_code error;
        const std::filesystem::path shown = std::filesystem::absolute(file, error);
        hint =
            QString::fromStdString(
                rules::RegisterDescriptionText(
                    registry::IsUserRegister(file) ? rules::RegisterKind::User
                                                   : rules::RegisterKind::Shipped,
                    registry::PathText(error ? file : shown), municipalityRegister.NewestChange()))
                .trimmed();
    } catch (const registry::RegisterError& failure) {
        hint = QStringLiteral("Archivio dei comuni: ") + QString::fromUtf8(failure.what());
    }
    Image1->setToolTip(hint);
}

// The warning for a birth after the register's newest change; empty otherwise.
QString TForm1::dataDateWarning(const std::optional<rules::Date>& birthDate) {
    const std::optional<rules::Date> newest =
        rules::ParseIsoDate(municipalityRegister.NewestChange());
    if (!newest || !birthDate || *birthDate <= *newest) {
        return {};
    }
    return QString::fromStdString(rules::DataDateWarning(*newest));
}

void TForm1::closeQuery(bool& canClose) {
    FormCloseQuery(this, canClose);
}

// Keys that no control took: in the result modes no control has the focus but
// "Continua", which takes no Ctrl+C either.
void TForm1::keyPressEvent(QKeyEvent* event) {
    bool handled = false;
    Guarded([&] {
        if (event->matches(QKeySequence::Copy) && inResultMode()) {
            FormKeyDown(this, event);
            handled = true;
        }
    });
    if (!handled) {
        FormWindow::keyPressEvent(event);
    }
}

bool TForm1::inResultMode() const {
    return IsShown(BitBtn2) || IsShown(BitBtn6);
}

void TForm1::FormKeyDown(QObject*, QKeyEvent*) {
    CopiaCodiceClick(this);
}

void TForm1::StaticText1ContextPopup(QObject*, const QPoint& MousePos) {
    if (!inResultMode()) {
        return;
    }
    auto* menu = new QMenu(StaticText1);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copy = menu->addAction(QStringLiteral("Copia codice fiscale"));
    ConnectHandler(copy, &QAction::triggered, this, &TForm1::CopiaCodiceClick);
    menu->popup(StaticText1->mapToGlobal(MousePos));
}

// The code shown: the 16 characters computed, or the 16 typed in verification
// without the " <ERR>" of a code found wrong.
void TForm1::CopiaCodiceClick(QObject*) {
    const QString suffix = SharedText(rules::CodeErrorSuffix);
    QString code = StaticText1->text();
    if (code.endsWith(suffix)) {
        code.chop(suffix.size());
    }
    QApplication::clipboard()->setText(code);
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
    FocusField(Cognome);
}

void TForm1::FormCloseQuery(QObject*, bool& CanClose) {
    // The close goes ahead even when the register fails to close.
    CanClose = true;
    municipalityRegister.CloseRegister();
}

void TForm1::SpeedButton1Click(QObject*) {
    // The list belongs to the compute face; the grid may hold the focus itself,
    // which the face switch does not take away.
    if (IsShown(DBGrid1)) {
        closeSuggestions();
    }
    for (QWidget* control :
         std::initializer_list<QWidget*>{Cognome, Nome, comune, datanasc, sesso, BitBtn3, BitBtn1,
                                         BitBtn4, BitBtn5, MaskEdit1}) {
        control->setVisible(!IsShown(control));
    }
    if (IsShown(MaskEdit1)) {
        FocusField(MaskEdit1);
    }
    if (IsShown(Cognome)) {
        FocusField(Cognome);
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
        FocusField(MaskEdit1);
    }
    if (IsShown(Cognome)) {
        FocusField(Cognome);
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
        FocusField(Cognome);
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
    FocusField(MaskEdit1);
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

namespace {

const QColor Red(255, 0, 0);
const QColor White(255, 255, 255);
const QColor Green(0, 128, 0);

// Today by the system's clock and time zone.
rules::Date Today() {
    const QDate today = QDate::currentDate();
    return rules::Date(std::chrono::year(today.year()), std::chrono::month(today.month()),
                       std::chrono::day(today.day()));
}

// The lists the grid shows hide their vertical scroll bar up to this many rows.
constexpr int RowsWithoutScrollBar = 4;

}  // namespace

void TForm1::showComputeResult() {
    // "Calcola" worked by Enter from the grid leaves no list over the result.
    if (IsShown(DBGrid1)) {
        closeSuggestions();
    }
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
void TForm1::BitBtn1Click(QObject*) {
    Cognome->setColor(White);
    Nome->setColor(White);
    datanasc->setColor(White);
    comune->setColor(White);
    sesso->setColor(White);

    const rules::PersonalData data{ToWindows1252(Cognome->text()), ToWindows1252(Nome->text()),
                                   ToWindows1252(datanasc->text()),
                                   ToWindows1252(sesso->currentText()),
                                   ToWindows1252(comune->text())};
    const rules::ComputeOutcome outcome = rules::ComputeCode(data, municipalityRegister, Today());

    if (outcome.status != rules::ComputeStatus::InvalidInput) {
        StaticText2->setText(FromWindows1252(outcome.province));
    }
    switch (outcome.status) {
        case rules::ComputeStatus::InvalidInput: {
            const auto invalid = [&](rules::PersonalField field) {
                return outcome.invalidInputs.count(field) > 0;
            };
            const auto markRed = [&](rules::PersonalField field, auto* control) {
                if (invalid(field)) {
                    control->setColor(Red);
                }
            };
            markRed(rules::PersonalField::cognome, Cognome);
            markRed(rules::PersonalField::nome, Nome);
            markRed(rules::PersonalField::datanasc, datanasc);
            markRed(rules::PersonalField::sesso, sesso);
            markRed(rules::PersonalField::comune, comune);
            // The sex is never focused: a drop-down of two letters cannot hold a wrong one.
            if (invalid(rules::PersonalField::cognome)) {
                FocusField(Cognome);
            } else if (invalid(rules::PersonalField::nome)) {
                FocusField(Nome);
            } else if (invalid(rules::PersonalField::comune)) {
                FocusField(comune);
            } else if (invalid(rules::PersonalField::datanasc)) {
                FocusField(datanasc);
            }
            return;
        }
        case rules::ComputeStatus::PlaceNotFound:
            comune->setColor(Red);
            return;
        case rules::ComputeStatus::PlaceNotValidOnDate:
            // As for a place not found, focused, and the periods in which the
            // name was one. The focus moves first, while the window is active,
            // so that the list opens as on any entry into the field.
            comune->setColor(Red);
            FocusField(comune);
            ShowMessage(QString::fromStdString(rules::PlaceNotValidOnDateMessage(
                data.comune, data.datanasc, outcome.placePeriods, outcome.placeRefusal)));
            return;
        case rules::ComputeStatus::PlaceAmbiguous:
            ShowMessage(QString::fromStdString(rules::PlaceAmbiguousText(outcome.placeChoices)));
            return;
        case rules::ComputeStatus::Computed:
            break;
    }

    QStringList variants;
    for (const rules::Text& variant : rules::BuildVariants(outcome.body)) {
        variants.append(FromWindows1252(variant));
    }
    Form2->FillList(variants);
    StaticText1->setText(FromWindows1252(outcome.code));
    statictextcognome->setText(FromWindows1252(outcome.shownData.cognome));
    StaticTextnome->setText(FromWindows1252(outcome.shownData.nome));
    StaticTextluogo->setText(FromWindows1252(outcome.shownData.comune));
    StaticTextdata->setText(FromWindows1252(outcome.shownData.datanasc));
    StaticTextsesso->setText(FromWindows1252(outcome.shownData.sesso));
    StaticText1->setAccessibleName(QStringLiteral("Codice fiscale calcolato"));
    StaticText1->setAccessibleDescription(QString());
    showComputeResult();
    Announce(StaticText1);
    // With the result, in one box: the later name of the place that carried
    // the name, and a birth after the register's newest change.
    QStringList notices;
    if (outcome.laterName) {
        notices.append(
            QString::fromStdString(rules::LaterNameNotice(data.comune, *outcome.laterName)));
    }
    if (const QString warning = dataDateWarning(rules::ConvertDate(data.datanasc, Today().year()));
        !warning.isEmpty()) {
        notices.append(warning);
    }
    if (!notices.isEmpty()) {
        ShowMessage(notices.join(QLatin1Char('\n')));
    }
}

// The verify command.
void TForm1::BitBtn4Click(QObject*) {
    for (StaticText* label :
         {statictextcognome, StaticTextnome, StaticTextluogo, StaticTextdata, StaticTextsesso}) {
        label->setText(QString());
    }
    StaticText1->setTransparent(true);

    const QString code = MaskEdit1->text();
    const rules::VerifyOutcome outcome =
        rules::VerifyCode(ToWindows1252(code), municipalityRegister, Today());

    statictextcognome->setText(FromWindows1252(outcome.surnameShown));
    StaticTextnome->setText(FromWindows1252(outcome.nameShown));
    if (outcome.placeFound) {
        StaticTextluogo->setText(FromWindows1252(outcome.municipality));
        StaticText2->setText(FromWindows1252(outcome.province));
    }
    StaticTextsesso->setText(FromWindows1252(outcome.sex));
    StaticTextdata->setText(FromWindows1252(outcome.dateText));

    // The notice of the omocodia warning tells, in its place, why a code fails
    // the Agenzia's formal check; the verdict's colours stay the code's own.
    if (!outcome.formal.Passes()) {
        Memo2->setPlainText(SharedText(rules::FormalNoticeText(outcome.formal)));
        Memo2->show();
    } else {
        Memo2->setPlainText(NoticeText(rules::OmocodiaNoticeLines));
    }
    if (outcome.codeError) {
        StaticText1->setTransparent(false);
        StaticText1->setColor(Red);
    } else {
        if (outcome.omocodiaWarning && outcome.formal.Passes()) {
            Memo2->show();
        }
        StaticText1->setTransparent(false);
        StaticText1->setColor(Green);
    }
    StaticText1->setText(outcome.codeError ? code + SharedText(rules::CodeErrorSuffix) : code);
    // The verdict that the colour shows, in words.
    StaticText1->setAccessibleName(QStringLiteral("Codice fiscale verificato"));
    StaticText1->setAccessibleDescription(QStringLiteral("Esito: ") +
                                          QString::fromStdString(rules::VerdictText(outcome)));
    showVerifyResult();
    Announce(StaticText1);
    if (IsShown(Memo2)) {
        Announce(Memo2);
    }
    if (outcome.placeFound) {
        if (const QString warning = dataDateWarning(outcome.birthDate); !warning.isEmpty()) {
            ShowMessage(warning);
        }
    }
}

// The accent keys of the name fields: the character before the caret becomes
// the plain vowel and an apostrophe. A held key counts once, at its release.
// The replacement is one undo step with the vowel the key typed.
void TForm1::replaceAccentKey(UpperCaseEdit* field, const QKeyEvent& key) {
    const std::optional<rules::AccentReplacement> replaced = rules::ReplaceAccentKey(
        ToWindows1252(field->text()), field->cursorPosition(), accentKeys_->released(key));
    if (!replaced) {
        return;
    }
    field->replaceForKey(FromWindows1252(replaced->text), replaced->caret);
}

void TForm1::CognomeKeyUp(QObject*, QKeyEvent* Key) {
    if (!Key->isAutoRepeat()) {
        replaceAccentKey(Cognome, *Key);
    }
}

void TForm1::NomeKeyUp(QObject*, QKeyEvent* Key) {
    if (!Key->isAutoRepeat()) {
        replaceAccentKey(Nome, *Key);
    }
}

// The birthplace suggestion list: the grid shows the register's open list, whose
// rows the register keeps in memory until the list closes.
void TForm1::showListRows() {
    QList<QStringList> rows;
    rows.reserve(municipalityRegister.ListRowCount());
    for (const registry::MunicipalityRow& row : municipalityRegister.ListRows()) {
        rows.append(QStringList{FromWindows1252(row.comune)});
    }
    DBGrid1->setRows(rows);
    DBGrid1->setVerticalScrollBarShown(true);
}

void TForm1::closeSuggestions() {
    DBGrid1->hide();
    DBGrid1->setEnabled(false);
    municipalityRegister.CloseList();
    DBGrid1->setRows({});
}

void TForm1::comuneEnter(QObject*) {
    municipalityRegister.OpenList(ToWindows1252(comune->text()));
    showListRows();
    DBGrid1->setEnabled(true);
    DBGrid1->show();
}

void TForm1::comuneExit(QObject*) {
    if (DBGrid1->hasFocus()) {
        return;
    }
    // A list that could not be read leaves the field and the province as they are.
    if (municipalityRegister.IsListOpen()) {
        municipalityRegister.First();
        comune->setText(FromWindows1252(municipalityRegister.CurrentComune()));
        StaticText2->setText(FromWindows1252(municipalityRegister.CurrentProvincia()));
    }
    closeSuggestions();
}

// The Down arrow moves from the field into the open list, on its first row,
// from where Enter or the space bar picks the current row as a click does.
void TForm1::comuneKeyDown(QObject*, QKeyEvent* Key) {
    const Qt::KeyboardModifiers modifiers = Key->modifiers() & ~Qt::KeypadModifier;
    if (Key->key() == Qt::Key_Down && modifiers == Qt::NoModifier && IsShown(DBGrid1) &&
        DBGrid1->rowCount() > 0) {
        Key->accept();
        DBGrid1->setFocus(Qt::OtherFocusReason);
    }
}

void TForm1::comuneKeyUp(QObject*, QKeyEvent* Key) {
    if (Key->isAutoRepeat()) {
        return;
    }
    replaceAccentKey(comune, *Key);
    requerySuggestions();
}

// An edit made without a key (the field's menu, the middle button, a drop)
// rebuilds the open list as a key does: leaving the field copies the list's
// first name, which must begin with what the field holds.
void TForm1::comuneChange(QObject*) {
    if (IsShown(DBGrid1)) {
        requerySuggestions();
    }
}

void TForm1::requerySuggestions() {
    try {
        municipalityRegister.RequeryList(ToWindows1252(comune->text()));
    } catch (...) {
        // The list is closed now; the grid keeps none of its former rows to be clicked.
        showListRows();
        throw;
    }
    // Kept on purpose: the one-pixel nudge makes the grid lay its rows and its
    // scroll bar out again for the requeried list before the four-row rule
    // below acts on them; the height ends at 95, so that the grid still covers
    // the date field exactly.
    DBGrid1->resize(DBGrid1->width(), DBGrid1->height() + 1);
    DBGrid1->resize(DBGrid1->width(), DBGrid1->height() - 1);
    showListRows();
    DBGrid1->repaint();
    if (municipalityRegister.ListRowCount() <= RowsWithoutScrollBar) {
        DBGrid1->setVerticalScrollBarShown(false);
    }
}

// The grid's row is looked up again in the register's open list, whose current
// row then gives the name and the province: the grid shows only the names, and
// the province must come from the same row the user clicked.
void TForm1::DBGrid1CellClick(int) {
    municipalityRegister.MoveTo(DBGrid1->currentRow());
    comune->setText(FromWindows1252(municipalityRegister.CurrentComune()));
    StaticText2->setText(FromWindows1252(municipalityRegister.CurrentProvincia()));
    closeSuggestions();
    // The hidden grid left no control focused; leaving the field with Tab
    // would have gone on to the date.
    if (QApplication::focusWidget() == nullptr || QApplication::focusWidget() == this) {
        datanasc->setFocus(Qt::MouseFocusReason);
    }
}

void TForm1::DBGrid1Exit(QObject*) {
    closeSuggestions();
}

}  // namespace velmoro::ui
