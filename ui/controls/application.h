// Application-wide settings of the windowed program.
#pragma once

class QApplication;
class QPalette;

namespace velmoro::ui {

// Names the application, gives it the light palette, loads the Tahoma font
// where the system has it outside the font folders, sets the default font,
// installs Qt's Italian texts and the controls' accessible interfaces.
void PrepareApplication(QApplication& app);

// The colours of the windows whatever the desktop's theme: black on white
// fields and on light grey faces.
QPalette LightPalette();

}  // namespace velmoro::ui
