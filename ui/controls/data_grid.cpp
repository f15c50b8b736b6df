// A read-only grid over rows of texts held in memory, with a current row.
#include "ui/controls/data_grid.h"

#include <QFont>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>

#include <utility>

namespace velmoro::ui {

namespace {

constexpr int RowHeight = 17;
constexpr int IndicatorWidth = 11;

// The indicator column: an empty section for each row, a black triangle on
// the current one.
class IndicatorHeader : public QHeaderView {
  public:
    explicit IndicatorHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {}

  protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        const auto* rows = qobject_cast<const TextRowsModel*>(model());
        if (rows == nullptr || rows->source() == nullptr ||
            rows->source()->currentRow() != logicalIndex) {
            return;
        }
        const QPointF centre = QRectF(rect).center();
        const QPolygonF triangle = {centre + QPointF(-2.5, -4.0), centre + QPointF(2.5, 0.0),
                                    centre + QPointF(-2.5, 4.0)};
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette().color(QPalette::WindowText));
        painter->drawPolygon(triangle);
        painter->restore();
    }
};

}  // namespace

TextRowsModel::TextRowsModel(QObject* parent) : QAbstractTableModel(parent) {}

void TextRowsModel::setColumns(QList<GridColumn> columns) {
    beginResetModel();
    columns_ = std::move(columns);
    endResetModel();
}

void TextRowsModel::setSource(RowSource* source) {
    source_ = source;
    reload();
}

void TextRowsModel::reload() {
    beginResetModel();
    rows_ = source_ != nullptr ? source_->rowCount() : 0;
    endResetModel();
}

int TextRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int TextRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant TextRowsModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || source_ == nullptr || !index.isValid() || index.row() >= rows_ ||
        index.column() >= columns_.size()) {
        return {};
    }
    return source_->text(index.row(), columns_[index.column()].field);
}

QVariant TextRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Vertical) {
        return QString();
    }
    return section >= 0 && section < columns_.size() ? columns_[section].title : QString();
}

Qt::ItemFlags TextRowsModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

DataGrid::DataGrid(QWidget* parent) : QTableView(parent), model_(new TextRowsModel(this)) {
    setVerticalHeader(new IndicatorHeader(this));
    setModel(model_);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    setShowGrid(true);
    setTabKeyNavigation(true);
    setWordWrap(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    QHeaderView* titles = horizontalHeader();
    QFont titleFont(QStringLiteral("Tahoma"));
    titleFont.setPixelSize(11);
    titles->setFont(titleFont);
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titles->setHighlightSections(false);
    titles->setSectionsClickable(false);
    titles->setFixedHeight(RowHeight + 1);

    QHeaderView* indicator = verticalHeader();
    indicator->setSectionResizeMode(QHeaderView::Fixed);
    indicator->setMinimumSectionSize(RowHeight);
    indicator->setDefaultSectionSize(RowHeight);
    indicator->setFixedWidth(IndicatorWidth);
    indicator->setHighlightSections(false);
    indicator->setSectionsClickable(false);

    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { emit cellClicked(index.column()); });
}

void DataGrid::setColumns(QList<GridColumn> columns) {
    model_->setColumns(std::move(columns));
}

void DataGrid::setSource(RowSource* source) {
    model_->setSource(source);
    standOnCurrentRow();
}

void DataGrid::refresh() {
    model_->reload();
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    standOnCurrentRow();
}

void DataGrid::hideVerticalScrollBar() {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

bool DataGrid::isVerticalScrollBarShown() const {
    return verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    RowSource* source = model_->source();
    if (source != nullptr && current.isValid() && current.row() != source->currentRow()) {
        source->moveTo(current.row());
    }
    verticalHeader()->viewport()->update();
}

void DataGrid::standOnCurrentRow() {
    RowSource* source = model_->source();
    const int row = source != nullptr ? source->currentRow() : -1;
    if (row >= 0 && row < model_->rowCount() && model_->columnCount() > 0) {
        setCurrentIndex(model_->index(row, qMax(0, currentIndex().column())));
    }
    verticalHeader()->viewport()->update();
}

}  // namespace velmoro::ui
