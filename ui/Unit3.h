// The VAT number window: an 11-digit number and the verdict on its check digit.
#pragma once

#include <QLabel>

#include "ui/controls/buttons.h"
#include "ui/controls/form_window.h"
#include "ui/controls/masked_edit.h"

namespace velmoro::ui {

class TForm3 : public FormWindow {
    Q_OBJECT
  public:
    TForm3();

    void FormActivate(QObject* Sender);
    void FormCloseQuery(QObject* Sender, bool& CanClose);
    void BitBtn1Click(QObject* Sender);
    void BitBtn3Click(QObject* Sender);

    QLabel* Label1;         // the instruction
    QLabel* Label2;         // the verdict, Corretta! or Errata!
    QLabel* Label3;         // beside it, what a right number lacks to be a partita IVA
    MaskedEdit* MaskEdit1;  // the VAT number
    BitButton* BitBtn1;     // Verifica
    BitButton* BitBtn2;     // Chiudi
    BitButton* BitBtn3;     // Continua

  protected:
    void windowActivated() override;
    void closeQuery(bool& canClose) override;

  private:
    void focusFieldAfterClick();
};

}  // namespace velmoro::ui
