// Buttons with pictures and speed buttons.
#include "ui/controls/buttons.h"

#include "ui/controls/failure.h"
#include "ui/controls/focus.h"

namespace velmoro::ui {

BitButton::BitButton(const QString& caption, const QPixmap& picture, QWidget* parent)
    : QPushButton(caption, parent) {
    if (!picture.isNull()) {
        setIcon(QIcon(picture));
        setIconSize(picture.size());
    }
    setAutoDefault(false);
    ConnectGuarded(this, &QPushButton::clicked, this, [this](bool) {
        if (closesWindow_) {
            window()->close();
        }
    });
}

void BitButton::setVisible(bool visible) {
    ReleaseFocusBeforeHiding(this, visible);
    QPushButton::setVisible(visible);
}

SpeedButton::SpeedButton(QWidget* parent) : QToolButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void SpeedButton::setPicture(const QPixmap& picture) {
    if (!picture.isNull()) {
        setIcon(QIcon(picture));
        setIconSize(picture.size());
    }
}

}  // namespace velmoro::ui
