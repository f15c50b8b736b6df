// Program entry: the application, the register and the three windows.
#include <QApplication>

#include "register/file_uri.h"
#include "register/municipality_register.h"
#include "resources/pictures.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/controls/application.h"

int main(int argc, char* argv[]) {
    using namespace velmoro;
    QApplication app(argc, argv);
    ui::PrepareApplication(app);
    QApplication::setWindowIcon(resources::programIcon());

    // Nothing is opened here: the register connects on its first request.
    registry::MunicipalityRegister municipalityRegister(registry::LocateDataFile(
        registry::PathFromText(QCoreApplication::applicationDirPath().toStdString())));

    ui::TForm1 Form1(municipalityRegister);
    ui::TForm2 Form2;
    ui::TForm3 Form3;
    Form1.SetCompanionWindows(&Form2, &Form3);

    Form1.showCentered();
    return QApplication::exec();
}
