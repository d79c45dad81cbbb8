#pragma once
// The program's icon: 32 x 32 pixels in 16 colours, drawn in surflix.xpm.
#include <QIcon>

QIcon ApplicationIcon();
