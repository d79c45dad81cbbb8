# What the Python module's tests share: the application, controls set up as the demonstration's,
# their pictures as arrays, and a record of the signals a plot sends.
import numpy as np
import pytest
from PyQt6.QtGui import QImage
from PyQt6.QtWidgets import QApplication

import surflix


@pytest.fixture(scope="session", autouse=True)
def application():
    app = QApplication.instance() or QApplication([])
    yield app


@pytest.fixture
def control():
    """A control of 400 × 300 pixels with the demonstration's settings, cleared."""
    made = make_control()
    yield made
    made.deleteLater()


def make_control(width=400, height=300):
    made = surflix.TSurflix()
    surflix.ApplyDemonstrationValues(made)
    made.resize(width, height)
    made.slx_cleargraph()
    return made


def picture(plot):
    """The control's picture as an array of 0xAARRGGBB pixels, one row a row of pixels."""
    return pixels(plot.slx_image())


def pixels(image):
    """An image's pixels as an array of 0xAARRGGBB values, one row a row of pixels."""
    image = image.convertToFormat(QImage.Format.Format_RGB32)
    bits = image.constBits()
    bits.setsize(image.sizeInBytes())
    rows = np.frombuffer(bits, np.uint8).reshape(image.height(), image.bytesPerLine())
    return rows[:, : image.width() * 4].copy().view(np.uint32)


def share_near(a, b, background):
    """The share of the pixels drawn in `a` that `b` draws in the same colour at that pixel or
    at one of its eight neighbours."""
    drawn = a != background
    near = np.zeros_like(drawn)
    padded = np.pad(b, 1, constant_values=background)
    height, width = a.shape
    for dy in (0, 1, 2):
        for dx in (0, 1, 2):
            near |= padded[dy : dy + height, dx : dx + width] == a
    count = np.count_nonzero(drawn)
    return 1.0 if count == 0 else np.count_nonzero(near & drawn) / count


class Signals:
    """The outcome signals a control has sent, in order, as (name, arguments)."""

    def __init__(self, plot):
        self.sent = []
        plot.plotted.connect(lambda: self.sent.append(("plotted",)))
        plot.formulaRejected.connect(lambda *args: self.sent.append(("formulaRejected", *args)))
        plot.plotFailed.connect(lambda message: self.sent.append(("plotFailed", message)))
        plot.settingsChanged.connect(lambda: self.sent.append(("settingsChanged",)))

    def take(self):
        sent, self.sent = self.sent, []
        return sent


def expect_refused_leaving_the_picture(plot, draw, argument, refusal):
    """draw(argument) raises refusal, and the plot's picture and signals stay as they were."""
    before = picture(plot)
    sent = Signals(plot)
    with pytest.raises(refusal):
        draw(argument)
    assert ("plotted",) not in sent.sent
    assert np.array_equal(picture(plot), before)


@pytest.fixture
def signals(control):
    return Signals(control)
