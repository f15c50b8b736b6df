// What assistive technology reads of the layer's own controls, and the announcements of results.
#pragma once

class QWidget;

namespace velmoro::ui {

// Gives the static texts, the notices and the windows their accessible
// interfaces: a static text is a label with a name and its text, a notice a
// label (an alert when set so) holding its text, a drop-down list its name and
// its item, a window a frame or a dialog with its title. Called once, before the first window is
// made.
void InstallAccessibleInterfaces();

// Tells assistive technology that a result has just appeared on the control,
// for a screen reader to read it out without the user moving there.
void Announce(QWidget* control);

}  // namespace velmoro::ui
