// The read-only grid over rows held in memory: titles, current row, clicks, scroll bar.
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "ui/controls/data_grid.h"

using velmoro::ui::DataGrid;
using velmoro::ui::GridColumn;
using velmoro::ui::RowSource;

namespace {

// Rows of names and provinces.
class NamesSource : public RowSource {
  public:
    QStringList names;
    QStringList provinces;
    int current = 0;

    int rowCount() const override { return int(names.size()); }
    QString text(int row, const QString& field) const override {
        return field == QLatin1String("comune") ? names.at(row) : provinces.at(row);
    }
    int currentRow() const override { return names.isEmpty() ? -1 : current; }
    void moveTo(int row) override { current = row; }
};

}  // namespace

class DataGridTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void showsOneTitledColumnOfTheSourceRows();
    void cannotBeEdited();
    void movingTheCurrentCellMovesTheSourceRow();
    void clickOnADataCellReportsItAfterMovingToItsRow();
    void clickOnTheTitleReportsNothing();
    void tabMovesFromCellToCell();
    void hiddenScrollBarComesBackAtTheNextRefresh();

  private:
    NamesSource* source_ = nullptr;
    DataGrid* grid_ = nullptr;
};

void DataGridTest::init() {
    source_ = new NamesSource;
    source_->names = {"ROMA", "ROMAGNANO SESIA", "RONCO", "ROSSANO", "ROVIGO", "RUFINA"};
    source_->provinces = {"RM", "NO", "GE", "CS", "RO", "FI"};
    grid_ = new DataGrid;
    grid_->setColumns({GridColumn{"comune", "comune"}});
    grid_->setSource(source_);
    grid_->setGeometry(214, 227, 191, 95);
    grid_->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid_));
}

void DataGridTest::cleanup() {
    delete grid_;
    delete source_;
}

void DataGridTest::showsOneTitledColumnOfTheSourceRows() {
    QAbstractItemModel* model = grid_->model();
    QCOMPARE(model->columnCount(), 1);
    QCOMPARE(model->rowCount(), 6);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString("comune"));
    QCOMPARE(model->index(1, 0).data().toString(), QString("ROMAGNANO SESIA"));
    QVERIFY(grid_->horizontalHeader()->isVisible());
    QVERIFY(grid_->verticalHeader()->isVisible());
    QVERIFY(grid_->showGrid());
    QCOMPARE(grid_->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
    QCOMPARE(grid_->horizontalHeader()->font().family(), QString("Tahoma"));
    QCOMPARE(grid_->horizontalHeader()->font().pixelSize(), 11);
    QCOMPARE(grid_->currentIndex().row(), 0);
}

void DataGridTest::cannotBeEdited() {
    grid_->setFocus();
    QTest::keyClick(grid_, Qt::Key_F2);
    QTest::keyClicks(grid_, "X");
    QVERIFY(!(grid_->model()->flags(grid_->currentIndex()) & Qt::ItemIsEditable));
    QCOMPARE(grid_->model()->index(0, 0).data().toString(), QString("ROMA"));
    QVERIFY(grid_->indexWidget(grid_->currentIndex()) == nullptr);
    QVERIFY(grid_->focusWidget() == grid_);
}

void DataGridTest::movingTheCurrentCellMovesTheSourceRow() {
    grid_->setFocus();
    QTest::keyClick(grid_, Qt::Key_Down);
    QTest::keyClick(grid_, Qt::Key_Down);
    QCOMPARE(source_->current, 2);
    source_->current = 4;
    grid_->refresh();
    QCOMPARE(grid_->currentIndex().row(), 4);
}

void DataGridTest::clickOnADataCellReportsItAfterMovingToItsRow() {
    QSignalSpy clicks(grid_, &DataGrid::cellClicked);
    int rowAtClick = -1;
    connect(grid_, &DataGrid::cellClicked, this, [&] { rowAtClick = source_->current; });
    const QRect cell = grid_->visualRect(grid_->model()->index(2, 0));
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.first().first().toInt(), 0);
    QCOMPARE(rowAtClick, 2);
}

void DataGridTest::clickOnTheTitleReportsNothing() {
    QSignalSpy clicks(grid_, &DataGrid::cellClicked);
    QHeaderView* titles = grid_->horizontalHeader();
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                      QPoint(titles->sectionPosition(0) + 20, titles->height() / 2));
    QHeaderView* indicator = grid_->verticalHeader();
    QTest::mouseClick(indicator->viewport(), Qt::LeftButton, {},
                      QPoint(indicator->width() / 2, indicator->sectionPosition(1) + 5));
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(source_->current, 0);
}

void DataGridTest::tabMovesFromCellToCell() {
    grid_->setFocus();
    QTest::keyClick(grid_, Qt::Key_Tab);
    QVERIFY(grid_->hasFocus());
    QCOMPARE(source_->current, 1);
}

void DataGridTest::hiddenScrollBarComesBackAtTheNextRefresh() {
    source_->names = source_->names.mid(0, 3);
    grid_->refresh();
    QVERIFY(grid_->verticalScrollBar()->isVisible());
    grid_->hideVerticalScrollBar();
    QVERIFY(!grid_->verticalScrollBar()->isVisible());
    QVERIFY(!grid_->isVerticalScrollBarShown());
    grid_->refresh();
    QVERIFY(grid_->verticalScrollBar()->isVisible());
    QVERIFY(grid_->isVerticalScrollBarShown());
}

QTEST_MAIN(DataGridTest)
#include "test_data_grid.moc"
