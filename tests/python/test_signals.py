# The outcome signals from Python: one for each plot; a rejected formula's code, position and
# message; floating-point faults raised as ArithmeticError after plotFailed; settings notified
# once a real change; other Python threads running while a plot draws.
import sys
import threading
import time

import numpy as np
import pytest

import surflix
from conftest import make_control, Signals

POINTS = np.array([[0, 0, 0], [1, 1, 1], [-1, 2, 0.5]], np.float32)
PLOTS = {
    "formula": lambda p: p.slx_drawfromfunction("sin(x)*cos(y)"),
    "grid": lambda p: p.slx_drawfromgrid(np.ones((4, 5), np.float32)),
    "points": lambda p: p.slx_drawfrompoints(POINTS),
}


@pytest.mark.parametrize("plot", PLOTS.values(), ids=PLOTS.keys())
def test_each_plot_sends_plotted_once(plot):
    control = make_control()
    sent = Signals(control)
    for _ in range(3):
        assert plot(control) == 0
        assert sent.take() == [("plotted",)]
    control.slx_redrawlast()
    assert sent.take() == [("plotted",)]


REJECTED = [("sin(x", 1), ("x)", 2), ("foo(x)", 6), ("x*", 9), ("", 10)]


@pytest.mark.parametrize("formula, code", REJECTED, ids=[f for f, _ in REJECTED])
def test_a_rejected_formula_sends_its_code_position_and_message(formula, code):
    control = make_control()
    sent = Signals(control)
    assert control.slx_drawfromfunction(formula) == code
    signals = sent.take()
    assert len(signals) == 1
    name, got_code, position, message = signals[0]
    assert (name, got_code, message) == ("formulaRejected", code, control.slx_errortext())
    assert 0 <= position <= len(formula) and message != ""


def empty_vertical_range(control):
    control.set_slx_drawymax(-4)  # the lower end's value


FAULTS = [
    ("division by zero", empty_vertical_range, "x", ZeroDivisionError),
    ("overflow", None, "exp(x*100)", OverflowError),
    ("invalid operation", None, "ln(0)*0", FloatingPointError),
]


@pytest.mark.parametrize("setup, formula, error", [f[1:] for f in FAULTS], ids=[f[0] for f in FAULTS])
def test_a_floating_point_fault_raises_an_arithmetic_error_after_plot_failed(setup, formula, error):
    control = make_control()
    if setup:
        setup(control)
    sent = Signals(control)
    with pytest.raises(error) as raised:
        control.slx_drawfromfunction(formula)
    assert isinstance(raised.value, ArithmeticError)
    assert sent.take() == [("plotFailed", str(raised.value))]
    assert str(raised.value) == control.slx_errortext()


def infinite_height(control):
    heights = np.zeros((3, 3), np.float32)
    heights[1, 2] = np.inf
    return control.slx_drawfromgrid(heights)


NOTHROW = {
    "formula": lambda c: c.slx_drawfromfunction("exp(x*100)"),
    "grid": infinite_height,
    "refused setting": lambda c: (c.set_slx_fun_step(0), c.slx_drawfromfunction("x"))[1],
}


@pytest.mark.parametrize("plot", NOTHROW.values(), ids=NOTHROW.keys())
def test_with_nothrow_on_a_fault_is_told_by_plot_failed_and_the_result_alone(plot):
    import surflix

    control = make_control()
    control.set_slx_nothrow(True)
    assert control.slx_nothrow()
    sent = Signals(control)
    assert plot(control) == surflix.TSurflix.plotFaulted
    assert [name for name, *_ in sent.take() if name != "settingsChanged"] == ["plotFailed"]


def test_a_setting_a_plot_cannot_draw_raises_value_error_after_plot_failed():
    control = make_control()
    control.set_slx_fun_step(0)
    sent = Signals(control)
    with pytest.raises(ValueError, match="slx_fun_step"):
        control.slx_drawfromfunction("x")
    assert sent.take() == [("plotFailed", str(control.slx_errortext()))]


SETTINGS = [
    ("slx_drawxmin", lambda c: c.set_slx_drawxmin, -2.5),
    ("slx_fun_drawvertlines", lambda c: c.set_slx_fun_drawvertlines, False),
    ("slx_graphmargin", lambda c: c.set_slx_graphmargin, 20),
    ("slx_xtitle", lambda c: c.set_slx_xtitle, "głębokość"),
    ("slx_autoredraw", lambda c: c.set_slx_autoredraw, True),
    ("slx_cl_topcolor", lambda c: c.set_slx_cl_topcolor, 0x123456),
    ("slx_colormap", lambda c: c.set_slx_colormap, surflix.ColorMaps.TColorMap.coolwarm),
]


@pytest.mark.parametrize("name, setter, value", SETTINGS, ids=[s[0] for s in SETTINGS])
def test_a_setting_notifies_once_a_real_change_by_setter_and_by_set_property(name, setter, value):
    by_setter, by_property = make_control(), make_control()
    setter(by_setter)(value)
    assert by_property.setProperty(name, value)
    for control in (by_setter, by_property):
        assert control.property(name) == value
    sent = Signals(by_property)
    setter(by_property)(value)
    assert by_property.setProperty(name, value)
    assert sent.take() == []
    fresh = make_control()
    sent = Signals(fresh)
    setter(fresh)(value)
    assert sent.take() == [("settingsChanged",)]


def published_settings(control):
    meta = control.metaObject()
    names = [meta.property(i).name() for i in range(meta.propertyCount())]
    return [name for name in names if name.startswith("slx_")]


def test_every_published_setting_has_its_setter_and_reads_back_what_set_property_stores():
    control = make_control()
    names = published_settings(control)
    assert len(names) >= 36
    for name in names:
        assert callable(getattr(control, "set_" + name, None)), name
        value = control.property(name)
        assert value is not None, name
        assert getattr(control, name)() == value, name
        fresh = surflix.TSurflix()
        assert fresh.setProperty(name, value), name
        assert fresh.property(name) == value, name


def test_a_color_set_from_python_draws_in_that_color():
    control = make_control()
    control.set_slx_drawaxises(False)
    control.set_slx_drawnumbers(False)
    control.setProperty("slx_cl_topcolor", 0x00FF00)  # 0x00BBGGRR: green
    control.set_slx_cl_bottomcolor(0xFF0000)  # blue
    control.slx_cleargraph()
    assert control.slx_drawfromfunction("x") == 0
    from conftest import picture

    colors = set(np.unique(picture(control)).tolist())
    assert colors <= {0xFF000000, 0xFF00FF00, 0xFF0000FF} and 0xFF00FF00 in colors
    with pytest.raises(OverflowError):
        control.set_slx_cl_topcolor(1 << 40)


def test_other_python_threads_run_while_a_plot_draws():
    control = make_control(800, 600)
    heights = np.random.default_rng(1).uniform(-4, 4, (1500, 1500)).astype(np.float32)
    ticks, stop = [], threading.Event()

    def tick():
        while not stop.is_set():
            ticks.append(time.monotonic())
            time.sleep(0.001)  # lets the main thread take the lock back at once

    interval = sys.getswitchinterval()
    # No forced switch for a minute: this thread keeps the lock from `start` to `end` unless the
    # call releases it.
    sys.setswitchinterval(60)
    thread = threading.Thread(target=tick)
    try:
        thread.start()
        while not ticks:
            time.sleep(0.001)
        start = time.monotonic()
        control.slx_drawfromgrid(heights)
        end = time.monotonic()
    finally:
        sys.setswitchinterval(interval)
        stop.set()
        thread.join(timeout=30)
    assert any(start < t < end for t in ticks), f"no tick in the {end - start:.3f} s of the plot"
