# The explorer from Python: owned by its control, changing the view through the control's
# setters, drawing the last plot again and going back to where it started.
import gc

import numpy as np
import pytest
from PyQt6 import sip
from PyQt6.QtCore import QPointF

import surflix
from conftest import make_control, picture, Signals


def explored():
    control = make_control()
    assert control.slx_drawfromfunction("sin(x)*cos(y)") == 0
    surflix.SurfaceExplorer(control)  # no name kept: the control owns it
    gc.collect()
    explorer = control.findChild(surflix.SurfaceExplorer)
    assert explorer is not None
    return control, explorer


def test_a_turn_changes_the_view_and_a_redraw_draws_it_once():
    control, explorer = explored()
    before = picture(control)
    sent = Signals(control)
    explorer.Turn(30, 10)
    assert (control.property("slx_azimuth"), control.property("slx_tilt")) == (30, 10)
    explorer.Redraw()
    assert [s for s in sent.take() if s != ("settingsChanged",)] == [("plotted",)]
    assert not np.array_equal(picture(control), before)
    explorer.Restore()
    explorer.Redraw()
    assert (control.property("slx_azimuth"), control.property("slx_tilt")) == (0, 0)
    assert np.array_equal(picture(control), before)


def test_a_zoom_narrows_the_ranges_and_a_pan_moves_them():
    control, explorer = explored()
    width = control.property("slx_drawxmax") - control.property("slx_drawxmin")
    centre = QPointF(control.width() / 2, control.height() / 2)
    explorer.Zoom(centre, 1)
    zoomed = control.property("slx_drawxmax") - control.property("slx_drawxmin")
    assert 0 < zoomed < width
    low = control.property("slx_drawxmin")
    explorer.Pan(centre, QPointF(centre.x() + 40, centre.y()))
    assert control.property("slx_drawxmin") != low
    assert control.property("slx_drawxmax") - control.property("slx_drawxmin") == pytest.approx(zoomed, rel=1e-5)


def test_the_menu_and_the_timer_are_the_explorer_s_and_go_with_the_control():
    control, explorer = explored()
    menu = explorer.Menu()
    assert len(menu.actions()) >= 3
    assert not explorer.RedrawTimer.isActive()
    sip.delete(control)
    assert sip.isdeleted(explorer)
