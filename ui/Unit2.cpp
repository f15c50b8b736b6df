// The variants window.
#include "ui/Unit2.h"

#include <QApplication>
#include <QClipboard>

#include "ui/controls/failure.h"

namespace velmoro::ui {

TForm2::TForm2() : FormWindow(QStringLiteral("Possibili varianti"), QSize(419, 218)) {
    setObjectName(QStringLiteral("Form2"));
    setDialog(true);

    Memo1 = new TextArea(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(8, 8, 193, 202);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setTabChangesFocus(true);
    Memo1->setAccessibleName(QStringLiteral("Varianti"));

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
    Memo2->setAccessibleName(QStringLiteral("Avviso"));
    Memo2->setGeometry(207, 8, 204, 123);

    BitBtn2 = new BitButton(QStringLiteral("Copia tutto"),
                            LoadPicture(QStringLiteral(":/velmoro/copia.svg")), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(243, 185, 87, 25);

    setTabOrder(Memo1, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    ConnectHandler(BitBtn2, &QPushButton::clicked, this, &TForm2::BitBtn2Click);
}

void TForm2::FillList(const QStringList& codes) {
    Memo1->clear();
    for (const QString& code : codes) {
        Memo1->appendPlainText(code);
    }
    // Filling is no edit of the user's, for Ctrl+Z to take back line by line.
    Memo1->document()->clearUndoRedoStacks();
    // The list opens on its first line, the computed code.
    Memo1->moveCursor(QTextCursor::Start);
}

// "Copia tutto": the list as it stands, one code a line, the user's changes included.
void TForm2::BitBtn2Click(QObject*) {
    QApplication::clipboard()->setText(Memo1->toPlainText());
}

}  // namespace velmoro::ui
