// The municipality register of the window tests, written into the windows' folder.
#pragma once

#include <QPoint>
#include <QStringList>
#include <vector>

#include "register/sample_database.h"
#include "windows_fixture.h"

namespace velmoro::ui::testing {

// ROMA (H501, RM) and longer names beginning with ROMA, one with an apostrophe
// inside; six names with R; CANTU', and CASTRO held twice, with C; FORLI'.
const std::vector<velmoro::testing::StoredRow>& StandardRows();

// The windows over a data file holding these rows, in this order.
class RegisterWindows : public Windows {
  public:
    explicit RegisterWindows(const std::vector<velmoro::testing::StoredRow>& rows = StandardRows());

    void removeDataFile();
};

}  // namespace velmoro::ui::testing

namespace velmoro::ui::testing {

// A left click in the middle of a control, or at a point of it.
void Click(QWidget* control, QPoint at = QPoint(-1, -1));

// The names of the four inputs that can be red and of sesso that are red now.
QStringList RedInputs(const TForm1& form);

}  // namespace velmoro::ui::testing

namespace velmoro::ui::testing {

// A key pressed in a control and released where the focus is by then, as the
// keyboard does when the press moves the focus or hides the control.
void PressAndRelease(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers = {});

}  // namespace velmoro::ui::testing
