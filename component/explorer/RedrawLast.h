#pragma once
// The explorer's redraws of the last plot, after a change of the view or of a menu setting,
// and the hosting window's after a size change (SurfaceExplorer::RedrawOrForget).
class TSurflix;

// Repeats the last plot. A plot that ends with an error is forgotten before the error goes
// on to its box, as a first plot that fails is: later redraws show only the background, so
// redraws asked for while the box is open (a size change) add no more boxes.
void RedrawOrForget(TSurflix& surflix);
