// Renders an SVG picture to a PNG of the given size; the build makes the desktop icons with it.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 && args.size() != 5) {
        std::fputs(
            "usage: velmoro_render_svg INPUT.svg OUTPUT.png WIDTH [HEIGHT]\n"
            "       velmoro_render_svg INPUT.svg OUTPUT.png Nx   (N times its own size)\n",
            stderr);
        return 2;
    }
    QSvgRenderer renderer(args.at(1));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "velmoro_render_svg: cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    bool widthOk = false;
    bool heightOk = true;
    int width = 0;
    int height = 0;
    if (args.size() == 4 && args.at(3).endsWith(QLatin1Char('x'))) {
        const int times = args.at(3).chopped(1).toInt(&widthOk);
        width = renderer.defaultSize().width() * times;
        height = renderer.defaultSize().height() * times;
    } else {
        width = args.at(3).toInt(&widthOk);
        height = args.size() == 5 ? args.at(4).toInt(&heightOk) : width;
    }
    if (!widthOk || !heightOk || width <= 0 || height <= 0) {
        std::fputs("velmoro_render_svg: the size must be a positive number of pixels\n", stderr);
        return 2;
    }
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    }
    if (!image.save(args.at(2), "PNG")) {
        std::fprintf(stderr, "velmoro_render_svg: cannot write %s\n", qPrintable(args.at(2)));
        return 1;
    }
    return 0;
}
