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

    QLabel* Label1;
    QLabel* Label2;
    MaskedEdit* MaskEdit1;
    BitButton* BitBtn1;
    BitButton* BitBtn2;
    BitButton* BitBtn3;

  protected:
    void windowActivated() override;
    void closeQuery(bool& canClose) override;
};

}  // namespace velmoro::ui
