// The main window: the card with its inputs, result labels, buttons and four modes.
#pragma once

#include <optional>

#include <QRgb>

#include "register/municipality_register.h"
#include "ui/accent_key_code.h"
#include "ui/controls/buttons.h"
#include "ui/controls/data_grid.h"
#include "ui/controls/edits.h"
#include "ui/controls/form_window.h"
#include "ui/controls/labels.h"
#include "ui/controls/masked_edit.h"

class QKeyEvent;

namespace velmoro::ui {

class TForm2;
class TForm3;

// Background of the result labels, RGB 100, 146, 191.
inline constexpr QRgb ResultLabelColor = qRgb(100, 146, 191);

class TForm1 : public FormWindow {
    Q_OBJECT
  public:
    explicit TForm1(registry::MunicipalityRegister& municipalityRegister);

    // The variants and VAT number windows, created after this one.
    void SetCompanionWindows(TForm2* form2, TForm3* form3);

    // Handlers, one per user event, each given the control that raised it.
    void FormActivate(QObject* Sender);
    void FormCloseQuery(QObject* Sender, bool& CanClose);
    void SpeedButton1Click(QObject* Sender);
    void BitBtn1Click(QObject* Sender);
    void BitBtn2Click(QObject* Sender);
    void BitBtn3Click(QObject* Sender);
    void BitBtn4Click(QObject* Sender);
    void BitBtn6Click(QObject* Sender);
    void partitaivaClick(QObject* Sender);
    void SpeedButton2Click(QObject* Sender);
    void CognomeKeyUp(QObject* Sender, QKeyEvent* Key);
    void NomeKeyUp(QObject* Sender, QKeyEvent* Key);
    void comuneEnter(QObject* Sender);
    void comuneExit(QObject* Sender);
    void comuneKeyUp(QObject* Sender, QKeyEvent* Key);
    void comuneKeyDown(QObject* Sender, QKeyEvent* Key);
    void comuneChange(QObject* Sender);
    void DBGrid1CellClick(int Column);
    void DBGrid1Exit(QObject* Sender);
    // Ctrl+C in a result mode, and the code's own menu: the code to the clipboard.
    void FormKeyDown(QObject* Sender, QKeyEvent* Key);
    void StaticText1ContextPopup(QObject* Sender, const QPoint& MousePos);
    void CopiaCodiceClick(QObject* Sender);

    // The mode changes that end a successful "Calcola" and a "Verifica"; the
    // commands set the labels first.
    void showComputeResult();
    void showVerifyResult();

    registry::MunicipalityRegister& municipalityRegister;
    TForm2* Form2 = nullptr;
    TForm3* Form3 = nullptr;

    // The controls, in their stacking order, bottom first.
    Picture* Image1;                // the card
    SpeedButton* SpeedButton1;      // Calcola/Verifica: switches the faces
    SpeedButton* SpeedButton2;      // ...: opens the variants
    SpeedButton* partitaiva;        // Partita I.V.A.: opens the VAT number window
    Notice* Memo1;                  // notice after a computation
    StaticText* StaticTextluogo;    // birthplace shown
    StaticText* StaticText1;        // the code shown
    MaskedEdit* MaskEdit1;          // code to verify
    BitButton* BitBtn2;             // Continua, after Calcola
    StaticText* StaticTextsesso;    // sex shown
    StaticText* StaticTextdata;     // birth date shown
    StaticText* statictextcognome;  // surname shown
    StaticText* StaticTextnome;     // given name shown
    BitButton* BitBtn1;             // Calcola
    UpperCaseEdit* Cognome;         // surname
    UpperCaseEdit* Nome;            // given name
    MaskedEdit* datanasc;           // birth date
    DropDownList* sesso;            // sex, F or M
    StaticText* StaticText2;        // province shown
    UpperCaseEdit* comune;          // birthplace
    DataGrid* DBGrid1;              // birthplace suggestions
    BitButton* BitBtn3;             // Pulisci, compute face
    BitButton* BitBtn4;             // Verifica
    BitButton* BitBtn5;             // Pulisci, verify face
    Notice* Memo2;                  // omocodia warning after a verification
    BitButton* BitBtn6;             // Continua, after Verifica

  protected:
    void windowActivated() override;
    void closeQuery(bool& canClose) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void createControls();
    void connectHandlers();
    StaticText* resultLabel(const char* name, QRect place, int pixelSize);
    void replaceAccentKey(UpperCaseEdit* field, const QKeyEvent& key);
    bool inResultMode() const;
    void showListRows();
    void requerySuggestions();
    void closeSuggestions();
    void showRegisterHint();
    QString dataDateWarning(const std::optional<rules::Date>& birthDate);

    bool activatedOnce_ = false;
    AccentKeyWatch* accentKeys_ = nullptr;
};

// Shows or hides the seven result labels; hiding gives the code label back its colour.
void SetResultLabelsVisible(TForm1& form, bool visible);

// Whether a control is set to show (its own flag, whatever its window's state).
inline bool IsShown(const QWidget* control) {
    return !control->isHidden();
}

}  // namespace velmoro::ui
