#pragma once
// The window's redraws of the last plot, after a size change or a change of the view.
class TSurflix;

// Repeats the last plot. A plot that ends with an error is forgotten before the error goes
// on to its box, as a first plot that fails is: later redraws show only the background, so
// redraws asked for while the box is open (a size change) add no more boxes.
void RedrawOrForget(TSurflix& surflix);
