// The program's pictures, drawn from the resources under :/velmoro/ by Qt's SVG renderer.
#include "resources/pictures.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace velmoro::resources {
namespace {

QPixmap render(QSvgRenderer& renderer, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    return QPixmap::fromImage(image);
}

}  // namespace

QPixmap picture(const QString& path) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid() || renderer.defaultSize().isEmpty()) {
        return {};
    }
    return render(renderer, renderer.defaultSize());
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

}  // namespace velmoro::resources
