// Window tests over a small municipality register, with a user's clicks and keys.
#pragma once

#include <QEvent>
#include <QPoint>
#include <QStringList>
#include <vector>

#include "register/sample_database.h"
#include "windows_fixture.h"

namespace velmoro::ui::testing {

// ROMA (H501, RM) and two longer names beginning with ROMA, one with an
// apostrophe inside; six names with R; CANTU', and CASTRO held twice, with C;
// FORLI'.
const std::vector<velmoro::testing::StoredRow>& StandardRows();

// The windows over a data file holding the standard rows, in this order.
class RegisterWindows : public Windows {
  public:
    RegisterWindows();

    void removeDataFile();
};

// FORLI' in its two provinces (FO until 15/04/1992, FC since), PORRETTA TERME
// from 27/09/1931 to 31/12/2015, BELLIZZI until 12/06/1934 and again since
// 30/01/1990, ROMA in three periods.
const std::vector<velmoro::testing::StoredRow>& DatedRows();

// The windows over a data file with periods, holding the dated rows.
class DatedRegisterWindows : public Windows {
  public:
    DatedRegisterWindows();
};

// A left click in the middle of a control, or at a point of it.
void Click(QWidget* control, QPoint at = QPoint(-1, -1));

// The middle of a row of the list, where a click chooses it.
QPoint CellCentre(const DataGrid& grid, int row);

// From the name field to the birthplace with Tab, as a user goes there.
void TabIntoBirthplace(TForm1& form);

// The names of the inputs that are red now, in the order Cognome, Nome,
// datanasc, sesso, comune.
QStringList RedInputs(const TForm1& form);

// A key event as the keyboard sends it: its place (the XKB key code) and what
// it types; an empty text for a key that types nothing.
void SendNativeKey(QWidget* control, QEvent::Type type, quint32 scanCode, const QString& typed,
                   bool shift = false, bool autoRepeat = false);
// Pressed (unless it types nothing) and released.
void StrikeNativeKey(QWidget* control, quint32 scanCode, const QString& typed, bool shift = false);

// A key pressed in a control and released where the focus is by then, as the
// keyboard does when the press moves the focus or hides the control.
void PressAndRelease(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers = {});

}  // namespace velmoro::ui::testing
