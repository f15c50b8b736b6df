// The text grid and its model.
#include "ui/controls/data_grid.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>

#include "ui/controls/failure.h"

namespace velmoro::ui {

void TextRowsModel::setTitles(const QStringList& titles) {
    beginResetModel();
    titles_ = titles;
    endResetModel();
}

void TextRowsModel::setRows(const QList<QStringList>& rows) {
    beginResetModel();
    rows_ = rows;
    currentRow_ = rows_.isEmpty() ? -1 : 0;
    endResetModel();
}

void TextRowsModel::setCurrentRow(int row) {
    const int previous = currentRow_;
    currentRow_ = row;
    if (previous >= 0 && previous < rowCount()) {
        emit headerDataChanged(Qt::Vertical, previous, previous);
    }
    if (row >= 0 && row < rowCount()) {
        emit headerDataChanged(Qt::Vertical, row, row);
    }
}

int TextRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TextRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(titles_.size());
}

QVariant TextRowsModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) {
        return {};
    }
    return rows_.at(index.row()).value(index.column());
}

QVariant TextRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Horizontal) {
        return titles_.value(section);
    }
    // The indicator column marks the current row.
    return section == currentRow_ ? QStringLiteral("\u25B6") : QString();
}

DataGrid::DataGrid(QWidget* parent)
    : InputControl<QTableView>(parent), model_(new TextRowsModel(this)) {
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setShowGrid(true);
    setTabKeyNavigation(true);
    setWordWrap(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(17);
    verticalHeader()->setFixedWidth(12);
    verticalHeader()->setHighlightSections(false);
    horizontalHeader()->setFixedHeight(19);
    ConnectGuarded(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) {
            emit cellClicked(index.row(), index.column());
        }
    });
}

void DataGrid::setColumnTitles(const QStringList& titles) {
    model_->setTitles(titles);
}

void DataGrid::setRows(const QList<QStringList>& rows) {
    model_->setRows(rows);
    if (!rows.isEmpty()) {
        setCurrentIndex(model_->index(0, qMax(0, currentIndex().column())));
    }
}

int DataGrid::rowCount() const {
    return model_->rowCount();
}

QString DataGrid::cell(int row, int column) const {
    return model_->rows().value(row).value(column);
}

int DataGrid::currentRow() const {
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void DataGrid::setCurrentRow(int row) {
    setCurrentIndex(model_->index(row, qMax(0, currentIndex().column())));
}

void DataGrid::setVerticalScrollBarShown(bool shown) {
    setVerticalScrollBarPolicy(shown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void DataGrid::setTitleFont(const QFont& font) {
    horizontalHeader()->setFont(font);
}

void DataGrid::focusMoved(bool entered) {
    if (entered) {
        emit focusEntered();
    } else {
        emit focusLeft();
    }
}

void DataGrid::keyPressEvent(QKeyEvent* event) {
    const bool picks = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                       event->key() == Qt::Key_Space;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (picks && modifiers == Qt::NoModifier && currentIndex().isValid()) {
        const QModelIndex current = currentIndex();
        event->accept();
        Guarded([&] { emit cellClicked(current.row(), current.column()); });
        return;
    }
    InputControl<QTableView>::keyPressEvent(event);
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    Guarded([&] {
        QTableView::currentChanged(current, previous);
        model_->setCurrentRow(current.isValid() ? current.row() : -1);
    });
}

}  // namespace velmoro::ui
