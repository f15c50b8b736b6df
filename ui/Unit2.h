// The variants window: the 128 codes of the last computation beside a fixed notice.
#pragma once

#include <QPlainTextEdit>

#include "ui/controls/buttons.h"
#include "ui/controls/form_window.h"
#include "ui/controls/labels.h"

namespace velmoro::ui {

class TForm2 : public FormWindow {
    Q_OBJECT
  public:
    TForm2();

    QPlainTextEdit* Memo1;
    BitButton* BitBtn1;
    Notice* Memo2;
};

}  // namespace velmoro::ui
