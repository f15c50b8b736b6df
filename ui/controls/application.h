// Application-wide settings of the windowed program.
#pragma once

class QApplication;

namespace velmoro::ui {

// Names the application, loads the Tahoma font where the system has it outside
// the font folders, sets the default font and installs Qt's Italian texts.
void PrepareApplication(QApplication& app);

}  // namespace velmoro::ui
