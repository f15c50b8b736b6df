// The open suggestion list of the register, as rows of a grid.
#include "ui/municipality_rows.h"

#include "ui/controls/text1252.h"

namespace velmoro::ui {

int MunicipalityRows::rowCount() const {
    return places_.ListRowCount();
}

QString MunicipalityRows::text(int row, const QString& field) const {
    const auto& rows = places_.ListRows();
    if (row < 0 || row >= int(rows.size())) {
        return {};
    }
    const registry::MunicipalityRow& place = rows[std::size_t(row)];
    if (field == QLatin1String("comune")) {
        return FromWindows1252(place.comune);
    }
    if (field == QLatin1String("provincia")) {
        return FromWindows1252(place.provincia);
    }
    return {};
}

int MunicipalityRows::currentRow() const {
    return places_.CurrentRow();
}

void MunicipalityRows::moveTo(int row) {
    places_.MoveTo(row);
}

}  // namespace velmoro::ui
