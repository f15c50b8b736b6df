// The variants window.
#include "ui/Unit2.h"

namespace velmoro::ui {

TForm2::TForm2() : FormWindow(QStringLiteral("Possibili varianti"), QSize(419, 218)) {
    setObjectName(QStringLiteral("Form2"));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(8, 8, 193, 202);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setTabChangesFocus(true);

    BitBtn1 = new BitButton(QStringLiteral("Chiudi"),
                            LoadPicture(QStringLiteral(":/velmoro/chiudi.svg")), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(336, 185, 75, 25);
    BitBtn1->setClosesWindow(true);

    // The fifth line ends a paragraph; the others run on.
    Memo2 = new Notice(QStringLiteral("In presenza di soggetti con eguali dati anagrafici, il "
                                      "Ministero delle Finanze attribuisce codici differenziati "
                                      "(e quindi particolari) in base ai criteri indicati "
                                      "dall'Art. 6 del D.M. 23/12/1976.\n"
                                      "Qui a lato potete trovare tutti i 128 codici attribuibili "
                                      "al soggetto."),
                       this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setGeometry(207, 8, 204, 123);

    setTabOrder(Memo1, BitBtn1);
}

}  // namespace velmoro::ui
