# The picture from Python: as a QImage, on the screen, and saved to a file.
import numpy as np
import pytest
from PyQt6.QtGui import QImage

import surflix

from conftest import make_control, picture, pixels


def test_the_image_is_what_the_control_shows():
    control = make_control()
    assert control.slx_drawfromfunction("sin(x)*cos(y)") == 0
    image = control.slx_image()
    assert (image.width(), image.height()) == (400, 300)
    assert np.array_equal(pixels(image), pixels(control.grab().toImage()))
    assert len(np.unique(pixels(image))) > 2


def test_a_control_without_a_picture_gives_a_null_image():
    import surflix

    assert surflix.TSurflix().slx_image().isNull()


@pytest.mark.parametrize("ending", ["png", "bmp"])
def test_a_saved_picture_reads_back_as_the_image(tmp_path, ending):
    control = make_control()
    assert control.slx_drawfromgrid(np.outer(np.sin(np.linspace(-3, 3, 30)), np.cos(np.linspace(-3, 3, 20)))) == 0
    name = str(tmp_path / f"plot.{ending}")
    assert control.slx_savetofile(name)
    assert np.array_equal(pixels(QImage(name)), picture(control))


def test_a_picture_that_cannot_be_saved_gives_false_and_the_reason(tmp_path):
    control = make_control()
    assert control.slx_drawfromfunction("x") == 0
    assert not control.slx_savetofile(str(tmp_path / "plot.xyz"))
    assert ".png" in control.slx_errortext()
    assert not (tmp_path / "plot.xyz").exists()


def test_an_overlay_keeps_earlier_plots_in_a_self_redrawing_picture():
    def drawn(overlay):
        plot = make_control()
        plot.set_slx_surfacestyle(surflix.SurfaceStyles.TSurfaceStyle.ssFilled)
        plot.set_slx_autoredraw(True)
        if overlay:
            plot.slx_beginoverlay()
            assert plot.slx_overlaying()
        assert plot.slx_drawfromfunction("sin(x)*sin(y)") == 0
        heights = np.full((21, 21), 0.5, dtype=np.float32)
        assert plot.slx_drawfromgrid(heights) == 0
        plot.slx_endoverlay()
        assert not plot.slx_overlaying()
        return picture(plot)

    grid_alone = make_control()
    grid_alone.set_slx_surfacestyle(surflix.SurfaceStyles.TSurfaceStyle.ssFilled)
    assert grid_alone.slx_drawfromgrid(np.full((21, 21), 0.5, dtype=np.float32)) == 0
    # Without the overlay the grid starts a fresh picture; with it the formula's surface shows too.
    assert np.array_equal(drawn(False), picture(grid_alone))
    assert not np.array_equal(drawn(True), picture(grid_alone))
