// A read-only grid of text rows with column titles and an indicator column.
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <QTableView>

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
// became current.
class DataGrid : public QTableView {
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

    void setVisible(bool visible) override;

  signals:
    void cellClicked(int row, int column);
    void focusEntered();
    void focusLeft();

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

  private:
    TextRowsModel* model_;
};

}  // namespace velmoro::ui
