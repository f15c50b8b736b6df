// Static text, notices and pictures.
#include "ui/controls/labels.h"

#include <QFile>
#include <QPainter>
#include <QScrollBar>
#ifdef VELMORO_HAVE_QT_SVG
#include <QSvgRenderer>
#else
#include "resources/pictures.h"
#endif

#include "ui/controls/failure.h"

namespace velmoro::ui {

StaticText::StaticText(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void StaticText::setText(const QString& text) {
    if (text_ != text) {
        text_ = text;
        update();
    }
}

void StaticText::setColor(const QColor& color) {
    color_ = color;
    update();
}

void StaticText::setTransparent(bool transparent) {
    transparent_ = transparent;
    update();
}

void StaticText::setTextColor(const QColor& color) {
    textColor_ = color;
    update();
}

void StaticText::paintEvent(QPaintEvent*) {
    Guarded([this] {
        QPainter painter(this);
        if (!transparent_) {
            painter.fillRect(rect(), color_);
        }
        painter.setFont(font());
        painter.setPen(textColor_);
        painter.setClipRect(rect());
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text_);
    });
}

Notice::Notice(const QString& text, QWidget* parent) : QPlainTextEdit(parent) {
    setPlainText(text);
    setReadOnly(true);
    setEnabled(false);
    setFocusPolicy(Qt::NoFocus);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WordWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setContextMenuPolicy(Qt::NoContextMenu);
    // Greyed as a disabled text, but on the white of a text area, so that it reads.
    QPalette p = palette();
    p.setColor(QPalette::Disabled, QPalette::Base, p.color(QPalette::Active, QPalette::Base));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(109, 109, 109));
    setPalette(p);
}

Picture::Picture(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void Picture::setPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void Picture::paintEvent(QPaintEvent*) {
    Guarded([this] {
        if (!picture_.isNull()) {
            QPainter painter(this);
            painter.drawPixmap(0, 0, picture_);
        }
    });
}

QPixmap LoadPicture(const QString& path, QSize size) {
#ifndef VELMORO_HAVE_QT_SVG
    // A Qt without its SVG renderer: the pictures the build drew from the SVG ones.
    if (path.endsWith(QLatin1String(".svg"))) {
        return resources::picture(path, size);
    }
    return QPixmap(path);
#else
    if (!QFile::exists(path)) {
        return {};
    }
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        return QPixmap(path);
    }
    const QSize drawn = size.isValid() ? size : renderer.defaultSize();
    QPixmap pixmap(drawn);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
#endif
}

}  // namespace velmoro::ui
