// The program's pictures, drawn from the resources under :/velmoro/ by Qt's SVG renderer;
// where Qt was built without it, from the pictures the build drew at four times their size.
#include "resources/pictures.h"

#include <QImage>
#include <QPainter>

#ifdef VELMORO_HAVE_QT_SVG
#include <QSvgRenderer>
#endif

namespace velmoro::resources {
namespace {

#ifdef VELMORO_HAVE_QT_SVG

QPixmap render(QSvgRenderer& renderer, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    return QPixmap::fromImage(image);
}

#else

// The build draws NAME.svg as NAME.png at this many times its own size.
constexpr int kDrawnScale = 4;

QImage drawn(const QString& path) {
    QString png = path;
    if (png.endsWith(QLatin1String(".svg"))) {
        png.replace(png.size() - 4, 4, QStringLiteral(".png"));
    }
    return QImage(png);
}

QPixmap scaled(const QImage& image, QSize size) {
    return QPixmap::fromImage(image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

#endif

}  // namespace

#ifdef VELMORO_HAVE_QT_SVG

QPixmap picture(const QString& path) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid() || renderer.defaultSize().isEmpty()) {
        return {};
    }
    return render(renderer, renderer.defaultSize());
}

QPixmap picture(const QString& path, QSize size) {
    if (!size.isValid()) {
        return picture(path);
    }
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        return {};
    }
    return render(renderer, size);
}

QIcon programIcon() {
    QSvgRenderer renderer(QStringLiteral(":/velmoro/icon.svg"));
    QIcon icon;
    if (!renderer.isValid()) {
        return icon;
    }
    for (const int side : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addPixmap(render(renderer, QSize(side, side)));
    }
    return icon;
}

#else

QPixmap picture(const QString& path) {
    const QImage image = drawn(path);
    if (image.isNull() || image.width() < kDrawnScale || image.height() < kDrawnScale) {
        return {};
    }
    return scaled(image, image.size() / kDrawnScale);
}

QPixmap picture(const QString& path, QSize size) {
    if (!size.isValid()) {
        return picture(path);
    }
    const QImage image = drawn(path);
    if (image.isNull()) {
        return {};
    }
    return scaled(image, size);
}

QIcon programIcon() {
    const QImage image = drawn(QStringLiteral(":/velmoro/icon.svg"));
    QIcon icon;
    if (image.isNull()) {
        return icon;
    }
    for (const int side : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addPixmap(scaled(image, QSize(side, side)));
    }
    return icon;
}

#endif

}  // namespace velmoro::resources
