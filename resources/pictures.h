// The program's pictures, drawn from the resources under :/velmoro/ by Qt's SVG renderer
// (or, where Qt lacks it, from the pictures the build drew from them).
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace velmoro::resources {

// The picture at `path` (e.g. ":/velmoro/card.svg") at its natural size, on a transparent
// ground; a null pixmap when the picture cannot be read. Needs no image-format plugin.
QPixmap picture(const QString& path);

// The picture at `path` drawn to fill `size` (its natural size when `size` is not valid).
QPixmap picture(const QString& path, QSize size);

// The program icon in the sizes desktops and task bars ask for.
QIcon programIcon();

}  // namespace velmoro::resources
