#pragma once
// Class-library style alignment of a control inside its parent's client area
// (the parent's contentsRect()).

class QWidget;

namespace Vcl {

enum TAlign { alNone, alTop, alClient };

// alTop: full client width at the top, stacked in the order aligned, own height kept.
// alClient: the rest of the client area. Both follow every later resize of the parent.
// alNone: geometry is left alone from now on.
void SetAlign(QWidget* control, TAlign align);
TAlign Align(const QWidget* control);

} // namespace Vcl
