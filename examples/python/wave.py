#!/usr/bin/python3
"""A rippling pool: the wave equation stepped in numpy and plotted once a frame of the screen,
with the frame rate above the plot.

    /usr/bin/python3 wave.py [--size N] [--frames N] [--screenshot picture.png]

--frames ends the program after that many frames, printing the rates; --screenshot then saves
the window's picture.
"""
import argparse
import sys
import time

import numpy as np
from PyQt6.QtCore import Qt, QTimer
from PyQt6.QtWidgets import QApplication, QLabel, QVBoxLayout, QWidget

import surflix


class Pool:
    """The wave equation on a square grid, its edges held still, with a little damping; a drop
    falls now and then."""

    def __init__(self, size):
        self.now = np.zeros((size, size), np.float32)
        self.before = np.zeros_like(self.now)
        self.steps = 0
        self.random = np.random.default_rng(1)
        offsets = np.arange(-6, 7)
        self.dent = (-1.5 * np.exp(-(offsets[:, None] ** 2 + offsets[None, :] ** 2) / 8)).astype(np.float32)

    def step(self):
        if self.steps % 60 == 0:
            self.drop()
        self.steps += 1
        now = self.now
        around = now[:-2, 1:-1] + now[2:, 1:-1] + now[1:-1, :-2] + now[1:-1, 2:] - 4 * now[1:-1, 1:-1]
        following = np.zeros_like(now)
        following[1:-1, 1:-1] = (2 * now[1:-1, 1:-1] - self.before[1:-1, 1:-1] + 0.2 * around) * 0.995
        self.before, self.now = now, following

    def drop(self):
        reach = self.dent.shape[0]
        row, column = self.random.integers(1, self.now.shape[0] - reach - 1, size=2)
        self.now[row : row + reach, column : column + reach] += self.dent


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--size", type=int, default=126)
    parser.add_argument("--frames", type=int, default=0)
    parser.add_argument("--screenshot")
    arguments = parser.parse_args()

    application = QApplication(sys.argv)
    window = QWidget()
    window.setWindowTitle("Surflix from Python: a rippling pool")
    plot = surflix.TSurflix()
    surflix.ApplyDemonstrationValues(plot)
    plot.set_slx_drawymin(-3)
    plot.set_slx_drawymax(3)
    plot.set_slx_autoredraw(True)  # each plot starts on a fresh picture of the control's size
    plot.setMinimumSize(plot.sizeHint())
    rate = QLabel()
    layout = QVBoxLayout(window)
    layout.addWidget(rate)
    layout.addWidget(plot, 1)
    window.show()

    pool = Pool(max(arguments.size, 16))
    frames = shown_frames = 0
    plotting = 0.0
    started = shown_since = time.perf_counter()

    def frame():
        nonlocal frames, shown_frames, plotting, shown_since
        pool.step()
        before = time.perf_counter()
        plot.slx_drawfromgrid(pool.now)
        plotting += time.perf_counter() - before
        frames += 1
        now = time.perf_counter()
        if now - shown_since >= 1:
            rate.setText(f"{pool.now.shape[0]} × {pool.now.shape[1]} grid: "
                         f"{(frames - shown_frames) / (now - shown_since):.1f} frames a second, "
                         f"plot {plotting / frames * 1000:.2f} ms a frame")
            shown_frames, shown_since = frames, now
        if frames == arguments.frames:
            print(f"{frames} frames: {frames / (now - started):.1f} frames a second, "
                  f"plot {plotting / frames * 1000:.2f} ms a frame")
            if arguments.screenshot and not window.grab().save(arguments.screenshot):
                application.exit(1)
            else:
                application.quit()

    # One frame for each refresh of the screen, as long as a frame takes less.
    timer = QTimer()
    timer.setTimerType(Qt.TimerType.PreciseTimer)
    timer.timeout.connect(frame)
    timer.start(max(1, round(1000 / window.screen().refreshRate())))
    sys.exit(application.exec())


if __name__ == "__main__":
    main()
