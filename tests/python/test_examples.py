# The Python examples run as a user runs them, each saving its picture.
import os
import subprocess
import sys
from pathlib import Path

import numpy as np
from PyQt6.QtGui import QImage

from conftest import pixels

EXAMPLES = Path(__file__).resolve().parents[2] / "examples" / "python"


def run(script, *arguments, cwd):
    done = subprocess.run([sys.executable, str(EXAMPLES / script), *arguments], cwd=cwd, capture_output=True,
                          text=True, timeout=100, env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    assert done.returncode == 0, done.stderr
    return done.stdout


def picture_of(name):
    image = QImage(str(name))
    assert not image.isNull()
    return pixels(image)


def test_the_grid_example_saves_its_plot_as_png(tmp_path):
    name = tmp_path / "grid.png"
    assert "Saved" in run("grid_to_png.py", str(name), cwd=tmp_path)
    picture = picture_of(name)
    assert picture.shape == (340, 559)
    # Coloured by height: many colours of the map, not only the axes' and labels'.
    assert len(np.unique(picture)) > 100


def test_the_wave_example_steps_and_shows_its_frame_rate(tmp_path):
    name = tmp_path / "wave.png"
    printed = run("wave.py", "--size", "64", "--frames", "30", "--screenshot", str(name), cwd=tmp_path)
    assert printed.startswith("30 frames:") and "frames a second" in printed
    # The mesh's upper side in the demonstration's red.
    assert np.count_nonzero(picture_of(name) == 0xFFFF0000) > 1000
