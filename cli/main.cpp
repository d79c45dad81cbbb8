// surflix-render: the Surflix control on the command line, headless when there is no display.
#include "RenderCommand.h"

#include <QApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("surflix-render");
    QTextStream output(stdout);
    QTextStream errors(stderr);
    return RunRender(QApplication::arguments(), output, errors);
}
