// Application name, font and Italian translations.
#include "ui/controls/application.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QPalette>
#include <QToolTip>
#include <QTranslator>

#include "ui/controls/accessibility.h"
#include "ui/controls/form_window.h"

namespace velmoro::ui {

QPalette LightPalette() {
    QPalette p;
    const QColor face(240, 240, 240);
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, face);
        p.setColor(group, QPalette::WindowText, black);
        p.setColor(group, QPalette::Base, white);
        p.setColor(group, QPalette::AlternateBase, QColor(245, 245, 245));
        p.setColor(group, QPalette::ToolTipBase, QColor(255, 255, 225));
        p.setColor(group, QPalette::ToolTipText, black);
        p.setColor(group, QPalette::PlaceholderText, QColor(109, 109, 109));
        p.setColor(group, QPalette::Text, black);
        p.setColor(group, QPalette::Button, face);
        p.setColor(group, QPalette::ButtonText, black);
        p.setColor(group, QPalette::BrightText, white);
        p.setColor(group, QPalette::Light, white);
        p.setColor(group, QPalette::Midlight, QColor(227, 227, 227));
        p.setColor(group, QPalette::Mid, QColor(160, 160, 160));
        p.setColor(group, QPalette::Dark, QColor(160, 160, 160));
        p.setColor(group, QPalette::Shadow, QColor(105, 105, 105));
        // White on the selection reads at 5.5:1, above the 4.5:1 of small text.
        p.setColor(group, QPalette::Highlight, QColor(0, 102, 204));
        p.setColor(group, QPalette::HighlightedText, white);
        p.setColor(group, QPalette::Link, QColor(0, 0, 238));
        p.setColor(group, QPalette::LinkVisited, QColor(85, 26, 139));
    }
    // Greyed text still reads at 4.5:1 on the button face.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, QColor(109, 109, 109));
    }
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(204, 204, 204));
    p.setColor(QPalette::Disabled, QPalette::HighlightedText, black);
    return p;
}

void PrepareApplication(QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("Velmoro"));
    InstallAccessibleInterfaces();
    // The windows lie on the light card and keep its colours under any
    // desktop theme: a dark one would put light text on the fields that the
    // computation paints white.
    QApplication::setPalette(LightPalette());
    QToolTip::setPalette(LightPalette());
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
