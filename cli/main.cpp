// surflix-render: the Surflix control on the command line, headless when there is no display.
#include "PlatformChoice.h"
#include "RenderCommand.h"
#include "StandardStreams.h"

#include <QApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv)
{
    HoldClosedStandardStreams();
    ChooseRenderPlatform();
    QuietenPlatformNotes();
    QApplication app(argc, argv);
    QApplication::setApplicationName("surflix-render");
    QTextStream output(stdout);
    QTextStream errors(stderr);
    // QApplication has taken its own options out of argv.
    QList<QByteArray> arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QByteArray(argv[i]);
    return RunRender(arguments, output, errors);
}
