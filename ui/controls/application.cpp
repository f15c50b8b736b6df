// Application name, font and Italian translations.
#include "ui/controls/application.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QTranslator>

#include "ui/controls/form_window.h"

namespace velmoro::ui {

void PrepareApplication(QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("Velmoro"));
    // Debian ships Tahoma with its Windows compatibility fonts, outside fontconfig's folders.
    const QString fontFolders[] = {QStringLiteral("/usr/share/wine/fonts"),
                                   QStringLiteral("/usr/lib/wine/fonts")};
    for (const QString& folder : fontFolders) {
        for (const QLatin1String file :
             {QLatin1String("tahoma.ttf"), QLatin1String("tahomabd.ttf")}) {
            const QString path = folder + QLatin1Char('/') + file;
            if (QFile::exists(path)) {
                QFontDatabase::addApplicationFont(path);
            }
        }
    }
    QApplication::setFont(FormWindow::tahoma(11));
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_it"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

}  // namespace velmoro::ui
