// The open suggestion list of the register, as rows of a grid.
#pragma once

#include "register/municipality_register.h"
#include "ui/controls/data_grid.h"

namespace velmoro::ui {

// Reads the rows the register holds in memory for its open list; with the list
// closed there are none.
class MunicipalityRows : public RowSource {
public:
    explicit MunicipalityRows(registry::MunicipalityRegister& places) : places_(places) {}

    int rowCount() const override;
    QString text(int row, const QString& field) const override;
    int currentRow() const override;
    void moveTo(int row) override;

private:
    registry::MunicipalityRegister& places_;
};

}  // namespace velmoro::ui
