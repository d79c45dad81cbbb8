#!/usr/bin/python3
"""Plots a peak beside a hollow, computed with numpy on a grid, and saves the picture as a PNG
file. Needs no display: Qt draws offscreen unless QT_QPA_PLATFORM names another platform.

    /usr/bin/python3 grid_to_png.py [picture.png]
"""
import os
import sys

os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")

import numpy as np
from PyQt6.QtWidgets import QApplication

import surflix


def heights(xs, depths):
    """Rows along the depth z, columns along x, as slx_drawfromgrid takes them."""
    z, x = np.meshgrid(depths, xs, indexing="ij")
    peak = 3 * np.exp(-((x - 1) ** 2 + z**2))
    hollow = -2 * np.exp(-((x + 1.5) ** 2 + (z - 1) ** 2) / 2)
    return (peak + hollow).astype(np.float32)


def main():
    name = sys.argv[1] if len(sys.argv) > 1 else "surflix-grid.png"
    application = QApplication(sys.argv)
    plot = surflix.TSurflix()
    surflix.ApplyDemonstrationValues(plot)
    plot.set_slx_colorbyheight(True)
    plot.set_slx_xtitle("x")
    plot.set_slx_ztitle("z")
    plot.resize(plot.sizeHint())
    plot.slx_cleargraph()
    # The ground ranges of the demonstration's settings: -3.14 to 3.14 in x and in z.
    xs = np.linspace(plot.property("slx_drawxmin"), plot.property("slx_drawxmax"), 80)
    depths = np.linspace(plot.property("slx_drawzmin"), plot.property("slx_drawzmax"), 60)
    plot.slx_drawfromgrid(heights(xs, depths))
    if not plot.slx_savetofile(name):
        sys.exit(plot.slx_errortext())
    print(f"Saved {name}")


if __name__ == "__main__":
    main()
