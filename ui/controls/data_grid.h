// A read-only grid of text rows with column titles and an indicator column.
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <QTableView>

#include "ui/controls/input_control.h"

namespace velmoro::ui {

class TextRowsModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;

    void setTitles(const QStringList& titles);
    void setRows(const QList<QStringList>& rows);
    void setCurrentRow(int row);
    const QList<QStringList>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    QStringList titles_;
    QList<QStringList> rows_;
    int currentRow_ = -1;
};

// The grid shows the rows it is given; the current row is marked in the
// indicator column. A click on a data cell emits cellClicked after the row
// became current; so do Enter and the space bar on the current cell.
class DataGrid : public InputControl<QTableView> {
    Q_OBJECT
  public:
    explicit DataGrid(QWidget* parent = nullptr);

    void setColumnTitles(const QStringList& titles);
    void setRows(const QList<QStringList>& rows);
    int rowCount() const;
    QString cell(int row, int column) const;
    int currentRow() const;
    void setCurrentRow(int row);
    void setVerticalScrollBarShown(bool shown);
    void setTitleFont(const QFont& font);

  signals:
    void cellClicked(int row, int column);
    void focusEntered();
    void focusLeft();

  protected:
    void focusMoved(bool entered) override;
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

  private:
    TextRowsModel* model_;
};

}  // namespace velmoro::ui
