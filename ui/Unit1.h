// The main window: the card with its inputs, result labels, buttons and four modes.
#pragma once

#include <QRgb>

#include "register/municipality_register.h"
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
    void DBGrid1CellClick(int Column);
    void DBGrid1Exit(QObject* Sender);

    // The mode changes that end a successful "Calcola" and a "Verifica"; the
    // commands set the labels first.
    void showComputeResult();
    void showVerifyResult();

    registry::MunicipalityRegister& municipalityRegister;
    TForm2* Form2 = nullptr;
    TForm3* Form3 = nullptr;

    // The controls, in their stacking order, bottom first.
    Picture* Image1;
    SpeedButton* SpeedButton1;
    SpeedButton* SpeedButton2;
    SpeedButton* partitaiva;
    Notice* Memo1;
    StaticText* StaticTextluogo;
    StaticText* StaticText1;
    MaskedEdit* MaskEdit1;
    BitButton* BitBtn2;
    StaticText* StaticTextsesso;
    StaticText* StaticTextdata;
    StaticText* statictextcognome;
    StaticText* StaticTextnome;
    BitButton* BitBtn1;
    UpperCaseEdit* Cognome;
    UpperCaseEdit* Nome;
    MaskedEdit* datanasc;
    DropDownList* sesso;
    StaticText* StaticText2;
    UpperCaseEdit* comune;
    DataGrid* DBGrid1;
    BitButton* BitBtn3;
    BitButton* BitBtn4;
    BitButton* BitBtn5;
    Notice* Memo2;
    BitButton* BitBtn6;

  protected:
    void windowActivated() override;
    void closeQuery(bool& canClose) override;

  private:
    void createControls();
    void connectHandlers();
    StaticText* resultLabel(const char* name, QRect place, int pixelSize);
    void replaceAccentKey(QLineEdit* field, const QKeyEvent& key);
    void showListRows();
    void closeSuggestions();

    bool activatedOnce_ = false;
};

// Shows or hides the seven result labels; hiding gives the code label back its colour.
void SetResultLabelsVisible(TForm1& form, bool visible);

// Whether a control is set to show (its own flag, whatever its window's state).
inline bool IsShown(const QWidget* control) {
    return !control->isHidden();
}

}  // namespace velmoro::ui
