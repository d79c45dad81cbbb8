// A rippling pool: a wave simulation on a grid of heights, stepped and plotted every frame,
// with the frame rate it reaches and the time the plot takes.
//
//   surflix-live-example [--size n] [--frames count] [--screenshot picture.png]
//
// --size sets the grid (n × n nodes; 126 by default, the demonstration's samples per line);
// --frames ends the program after that many frames and prints the rates it measured.
#include <Surflix/Presets.h>
#include <Surflix/Surflix.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {
// The wave equation on a square grid, its edges held still, with a little damping; a drop
// falls now and then.
class Pool {
public:
    explicit Pool(int size) : size_(size), now_(size * size), before_(size * size) {}

    void Step()
    {
        if (steps_++ % 60 == 0)
            Drop();
        std::vector<float> next(now_.size());
        for (int row = 1; row < size_ - 1; ++row)
            for (int column = 1; column < size_ - 1; ++column) {
                const int i = row * size_ + column;
                const float around = now_[i - 1] + now_[i + 1] + now_[i - size_] + now_[i + size_] - 4 * now_[i];
                next[i] = (2 * now_[i] - before_[i] + 0.2f * around) * 0.995f;
            }
        before_ = std::move(now_);
        now_ = std::move(next);
    }

    const std::vector<float>& Heights() const { return now_; }
    int Size() const { return size_; }

private:
    // A round dent, a few nodes wide, somewhere away from the edges.
    void Drop()
    {
        constexpr int radius = 6;
        seed_ = seed_ * 1103515245u + 12345u;
        const int row = radius + static_cast<int>(seed_ >> 8) % (size_ - 2 * radius);
        const int column = radius + static_cast<int>(seed_ >> 20) % (size_ - 2 * radius);
        for (int dr = -radius; dr <= radius; ++dr)
            for (int dc = -radius; dc <= radius; ++dc)
                now_[(row + dr) * size_ + column + dc] -= 1.5f * std::exp(-(dr * dr + dc * dc) / 8.0f);
    }

    int size_;
    std::vector<float> now_, before_;
    int steps_ = 0;
    unsigned seed_ = 1;
};

int IntegerAfter(const QStringList& arguments, const char* option, int otherwise)
{
    const qsizetype at = arguments.indexOf(option);
    return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1].toInt() : otherwise;
}
} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const int size = std::max(IntegerAfter(arguments, "--size", 126), 8);
    const int frames = IntegerAfter(arguments, "--frames", 0);
    const qsizetype screenshotAt = arguments.indexOf("--screenshot");
    const QString screenshot = screenshotAt >= 0 && screenshotAt + 1 < arguments.size() ? arguments[screenshotAt + 1] : QString();

    QWidget window;
    window.setWindowTitle("Surflix: live");
    auto* plot = new TSurflix;
    Surflix::ApplyDemonstrationValues(*plot);
    plot->set_slx_drawymin(-3);
    plot->set_slx_drawymax(3);
    plot->set_slx_autoredraw(true);
    plot->set_slx_nothrow(true); // a failed frame is told by plotFailed and its result, never thrown
    plot->setMinimumSize(559, 340); // the demonstration window's plot
    auto* rate = new QLabel;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(rate);
    layout->addWidget(plot, 1);
    window.show();

    Pool pool(size);
    QElapsedTimer clock, plotting;
    qint64 plotNanoseconds = 0;
    int frame = 0, framesShown = 0;
    qint64 shownSince = 0;
    clock.start();
    // One frame each time the event loop is free, up to the screen's 60 a second.
    QTimer frameTimer;
    frameTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&frameTimer, &QTimer::timeout, &window, [&] {
        pool.Step();
        plotting.start();
        plot->slx_drawfromgrid(pool.Heights(), pool.Size(), pool.Size());
        plotNanoseconds += plotting.nsecsElapsed();
        ++frame;
        if (clock.elapsed() - shownSince >= 1000) {
            const double seconds = (clock.elapsed() - shownSince) / 1000.0;
            rate->setText(QString("%1 × %1 grid: %2 frames a second, plot %3 ms a frame")
                              .arg(size)
                              .arg((frame - framesShown) / seconds, 0, 'f', 1)
                              .arg(plotNanoseconds / 1e6 / frame, 0, 'f', 2));
            shownSince = clock.elapsed();
            framesShown = frame;
        }
        if (frame == frames) {
            std::printf("%d frames of a %d x %d grid: %.1f frames a second, plot %.2f ms a frame\n", frame, size, size,
                        frame / (clock.elapsed() / 1000.0), plotNanoseconds / 1e6 / frame);
            if (!screenshot.isEmpty() && !window.grab().save(screenshot))
                QApplication::exit(1);
            else
                QApplication::quit();
        }
    });
    frameTimer.start(1000 / 60);
    return application.exec();
}
