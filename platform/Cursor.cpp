#include "Cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

TScreen screenInstance;

} // namespace

TScreen* Screen = &screenInstance;

TScreen::~TScreen() { RestoreOverrides(); }

TCursor TScreen::Cursor() const { return cursor_; }

void TScreen::SetCursor(TCursor cursor)
{
    if (cursor == cursor_)
        return;
    cursor_ = cursor;
    if (cursor == crHourGlass) {
        if (qGuiApp) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            ++overridesSet_;
        }
    } else {
        RestoreOverrides();
    }
    if (OnChange)
        OnChange(cursor);
}

void TScreen::RestoreOverrides()
{
    // Overrides set under an application that has since gone went with it.
    if (qGuiApp) {
        for (int i = 0; i < overridesSet_; ++i)
            QGuiApplication::restoreOverrideCursor();
    }
    overridesSet_ = 0;
}
