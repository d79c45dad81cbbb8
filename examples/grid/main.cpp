// Plots a surface whose heights the program computes itself: a peak beside a hollow, scaled by
// a power of ten chosen in a spin box. A scale beyond what a float holds makes the plot fail,
// and the label connected to plotFailed says why.
//
//   surflix-grid-example [--screenshot picture.png]
#include <Surflix/Presets.h>
#include <Surflix/Surflix.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>
#include <vector>

namespace {
constexpr int columns = 80, rows = 60;

// Heights over the control's ground ranges: rows along the depth z, columns along x.
std::vector<float> Heights(const TSurflix& plot, double scale)
{
    std::vector<float> heights(columns * rows);
    for (int row = 0; row < rows; ++row) {
        const double z = plot.slx_drawzmin() + (plot.slx_drawzmax() - plot.slx_drawzmin()) * row / (rows - 1);
        for (int column = 0; column < columns; ++column) {
            const double x = plot.slx_drawxmin() + (plot.slx_drawxmax() - plot.slx_drawxmin()) * column / (columns - 1);
            const double peak = 3 * std::exp(-((x - 1) * (x - 1) + z * z));
            const double hollow = -2 * std::exp(-((x + 1.5) * (x + 1.5) + (z - 1) * (z - 1)) / 2);
            heights[row * columns + column] = static_cast<float>((peak + hollow) * scale);
        }
    }
    return heights;
}
} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Surflix: a grid from C++");

    auto* plot = new TSurflix;
    Surflix::ApplyDemonstrationValues(*plot);
    plot->set_slx_fun_step(0.05); // a line through every row and column: the grid sets the mesh
    plot->set_slx_autoredraw(true); // no clearing, no resize timer of our own
    plot->set_slx_nothrow(true);    // failures come by plotFailed only
    plot->setMinimumSize(559, 340);

    auto* scale = new QSpinBox;
    scale->setRange(0, 40);
    scale->setPrefix("heights × 10^");
    auto* status = new QLabel;
    QObject::connect(plot, &TSurflix::plotFailed, status, [status](const QString& message) {
        status->setText("The plot failed: " + message);
    });
    QObject::connect(plot, &TSurflix::plotted, status, [status] { status->setText("Plotted."); });

    // plotFailed shows a failure in the label.
    const auto draw = [plot](int exponent) { plot->slx_drawfromgrid(Heights(*plot, std::pow(10.0, exponent)), columns, rows); };
    QObject::connect(scale, &QSpinBox::valueChanged, plot, draw);

    auto* strip = new QHBoxLayout;
    strip->addWidget(scale);
    strip->addWidget(status, 1);
    auto* layout = new QVBoxLayout(&window);
    layout->addLayout(strip);
    layout->addWidget(plot, 1);
    window.show();
    draw(0);

    const QStringList arguments = application.arguments();
    if (const qsizetype at = arguments.indexOf("--screenshot"); at >= 0 && at + 1 < arguments.size()) {
        QTimer::singleShot(0, &window, [&window, file = arguments[at + 1]] {
            QApplication::exit(window.grab().save(file) ? 0 : 1);
        });
    }
    return application.exec();
}
