// Plain input controls: the upper-casing edit and the drop-down list.
#pragma once

#include <QComboBox>
#include <QLineEdit>

class QKeyEvent;

namespace velmoro::ui {

// An edit that shows and keeps its letters in upper case, character by
// character within Windows-1252.
class UpperCaseEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit UpperCaseEdit(QWidget* parent = nullptr);

    void setColor(const QColor& color);
    QColor color() const;

    void setVisible(bool visible) override;

  signals:
    void focusEntered();
    void focusLeft();
    void keyUp(QKeyEvent* event);

  protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// A drop-down list without typing.
class DropDownList : public QComboBox {
    Q_OBJECT
  public:
    explicit DropDownList(QWidget* parent = nullptr);

    // Height of the items of the open list, in pixels.
    void setItemHeight(int pixels);

    void setColor(const QColor& color);
    QColor color() const;

    void setVisible(bool visible) override;

  signals:
    void focusEntered();
    void focusLeft();

  private:
    int itemHeight_ = 0;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace velmoro::ui
