// A host program that ends itself with std::exit from another thread while a large formula plot
// runs on the worker threads: `HostExitMidPlot DELAY_MS STATUS`.
#include "Presets.h"
#include "Surflix.h"

#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const std::chrono::milliseconds delay(std::stoi(argv[1]));
    const int status = std::stoi(argv[2]);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TSurflix surflix;
    surflix.resize(800, 600);
    Surflix::ApplyDemonstrationValues(surflix);
    surflix.setProperty("slx_fun_step", 0.00001);
    std::thread ender([delay, status] {
        std::this_thread::sleep_for(delay);
        std::exit(status);
    });
    surflix.slx_drawfromfunction("sin(x*y)");
    // The plot has ended before the exit: the exit still ends the process.
    ender.join();
    return 0;
}
