// Program entry: the application, the register and the three windows.
#include <QApplication>

#include <cstdio>
#include <cstring>

#include "register/file_uri.h"
#include "register/municipality_register.h"
#include "resources/pictures.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/controls/application.h"

namespace {

constexpr const char* Help =
    "Uso: velmoro [--help | --version]\n"
    "Calcola il codice fiscale, ne elenca le varianti di omocodia, verifica un codice\n"
    "e controlla una partita IVA, in una finestra. Per l'uso da riga di comando:\n"
    "velmoro-cli --help.\n";

}  // namespace

int main(int argc, char* argv[]) {
    using namespace velmoro;
    // Answered before the window system is asked for a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs("velmoro " VELMORO_VERSION "\n", stdout);
            return std::fflush(stdout) == 0 ? 0 : 74;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(Help, stdout);
            return std::fflush(stdout) == 0 ? 0 : 74;
        }
    }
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
