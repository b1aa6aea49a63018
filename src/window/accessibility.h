#pragma once
// What screen readers are told about the window's own controls: the
// progress bars as progress bars with their values, the logo as a button
// with its two actions (open the home page, show the menu).

namespace zodizede::window {

// Registers the accessible interfaces of ProgressBar and Logo with Qt. Any
// number of calls; the first one counts.
void InstallAccessibleInterfaces();

}  // namespace zodizede::window
