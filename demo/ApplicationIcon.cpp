#include "ApplicationIcon.h"

#include <QPixmap>

#include "surflix.xpm"

QIcon ApplicationIcon()
{
    return QIcon(QPixmap(surflix_xpm));
}
