// surflix-demo: one window that plots formulas and point files with the Surflix control.
#include "Application.h"
#include "ApplicationIcon.h"
#include "Exceptions.h"
#include "Form1.h"
#include "MessageFilter.h"
#include "QtTranslations.h"
#include "SurflixVersion.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace {

// --help and --version answer and end the program before any window system is needed,
// so that they work without a display too. Other arguments are left to Qt.
void answerInformationOptions(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.setApplicationDescription("Plots a formula in x and y, or a point data file, with the Surflix control.");
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.parse(arguments);
    if (parser.isSet(help)) {
        // With no application object yet, the parser cannot name the program itself.
        const QString program = QFileInfo(arguments.constFirst()).fileName();
        std::fputs(qPrintable(parser.helpText().replace("<executable_name>", program)), stdout);
        std::exit(EXIT_SUCCESS);
    }
    if (parser.isSet(version))
        parser.showVersion();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication::setApplicationName("surflix-demo");
    QApplication::setApplicationVersion(SURFLIX_VERSION);
    answerInformationOptions(argc, argv);
    // Quiet like surflix-render: as root outside a login session, Qt would warn on every start.
    Vcl::DropMessages(Vcl::IsRuntimeFolderNote);
    QApplication app(argc, argv);
    const auto qtTexts = InstallQtTranslations();
    try {
        QApplication::setWindowIcon(ApplicationIcon());
        TForm1 form;
        Form1 = &form;
        form.show();
        QApplication::exec();
        Form1 = nullptr;
    } catch (const Vcl::Exception& error) {
        // Start-up errors; those of the commands are shown where they happen.
        Vcl::Application->ShowException(error);
    }
    return 0;
}
