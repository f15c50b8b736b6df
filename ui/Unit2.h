// The variants window: the 128 codes of the last computation beside a fixed notice.
#pragma once

#include "ui/controls/buttons.h"
#include "ui/controls/edits.h"
#include "ui/controls/form_window.h"
#include "ui/controls/labels.h"

namespace velmoro::ui {

class TForm2 : public FormWindow {
    Q_OBJECT
  public:
    TForm2();

    // Puts the codes into the list, one a line; the user's undo starts from them.
    void FillList(const QStringList& codes);

    void BitBtn2Click(QObject* Sender);

    TextArea* Memo1;     // the list of the codes, editable
    BitButton* BitBtn1;  // Chiudi
    Notice* Memo2;       // the fixed notice beside the list
    BitButton* BitBtn2;  // Copia tutto
};

}  // namespace velmoro::ui
