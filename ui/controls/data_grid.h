// A read-only grid over rows of texts held in memory, with a current row.
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QTableView>

namespace velmoro::ui {

// The rows a grid shows. Reading them never touches a database: the owner
// keeps them in memory.
class RowSource {
  public:
    virtual ~RowSource() = default;
    virtual int rowCount() const = 0;
    virtual QString text(int row, const QString& field) const = 0;
    virtual int currentRow() const = 0;  // -1 with no rows
    virtual void moveTo(int row) = 0;
};

struct GridColumn {
    QString field;
    QString title;
};

// Table model of a RowSource; it reads the source only when asked to reload.
class TextRowsModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit TextRowsModel(QObject* parent = nullptr);

    void setColumns(QList<GridColumn> columns);
    // The source must outlive the model or be replaced before it goes.
    void setSource(RowSource* source);
    RowSource* source() const { return source_; }
    // Takes the source's rows afresh.
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    QList<GridColumn> columns_;
    RowSource* source_ = nullptr;
    int rows_ = 0;
};

// The grid: column titles, an indicator column marking the current row, lines
// between cells, resizable columns, Tab from cell to cell, no editing. Its
// vertical scroll bar is always on show unless hidden until the next refresh.
class DataGrid : public QTableView {
    Q_OBJECT
  public:
    explicit DataGrid(QWidget* parent = nullptr);

    TextRowsModel* rows() const { return model_; }
    void setColumns(QList<GridColumn> columns);
    void setSource(RowSource* source);

    // Takes the rows afresh and stands on the source's current row; the
    // vertical scroll bar comes back.
    void refresh();
    // Hides the vertical scroll bar until the next refresh.
    void hideVerticalScrollBar();
    bool isVerticalScrollBarShown() const;

  signals:
    // A click on a data cell; the clicked row is the current row by then.
    void cellClicked(int column);

  protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

  private:
    void standOnCurrentRow();

    TextRowsModel* model_;
};

}  // namespace velmoro::ui
