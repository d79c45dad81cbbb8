#pragma once
// The targets that drive the control need one QApplication for the whole run, drawing
// offscreen so that they run without a display.
#include <QApplication>

inline void StartOffscreenApplication()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "surflix-fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
}
