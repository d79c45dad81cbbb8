# Clouds of points from numpy arrays of n rows of three numbers: drawn as the same numbers in a
# point data file are; other shapes refused. And the picking of what a plot drew.
import os

import numpy as np
import pytest

import surflix
from conftest import expect_refused_leaving_the_picture, make_control, picture, Signals

BACKGROUND = 0xFF000000


def cloud():
    rng = np.random.default_rng(7)
    return rng.uniform(-3, 3, size=(500, 3)).astype(np.float32)


NAMES = {"str": str, "path": lambda p: p, "bytes": os.fsencode}


@pytest.mark.parametrize("name_as", NAMES.values(), ids=NAMES.keys())
@pytest.mark.parametrize("dtype", [np.float32, np.float64])
def test_an_array_of_points_draws_the_picture_of_a_file_of_them(tmp_path, dtype, name_as):
    points = cloud()
    # Not ASCII: a str name is encoded as the file system's.
    name = tmp_path / "chmura punktów.txt"
    name.write_text("".join(f"{a!r} {b!r} {c!r}\n" for a, b, c in points.tolist()))
    from_file, from_array = make_control(), make_control()
    assert from_file.slx_drawfrompoints(name_as(name)) == 0
    assert from_array.slx_drawfrompoints(points.astype(dtype)) == 0
    expected = picture(from_file)
    assert np.count_nonzero(expected != BACKGROUND) > 1000
    assert np.array_equal(picture(from_array), expected)


def test_a_file_that_cannot_be_opened_is_reported(tmp_path):
    plot = make_control()
    sent = Signals(plot)
    assert plot.slx_drawfrompoints(str(tmp_path / "missing.txt")) == 1
    assert sent.take() == [("plotFailed", plot.slx_errortext())]
    assert "missing.txt" in plot.slx_errortext()
    with pytest.raises(ValueError):
        plot.slx_drawfrompoints(str(tmp_path / "nul\0inside.txt"))


NOT_POINTS = [
    ("one dimension", np.zeros(9, np.float32), ValueError),
    ("two numbers a point", np.zeros((4, 2), np.float32), ValueError),
    ("four numbers a point", np.zeros((4, 4)), ValueError),
    ("three dimensions", np.zeros((4, 3, 1), np.float32), ValueError),
    ("an infinite number", np.array([[0, 0, 0], [1, np.inf, 1]], np.float32), ValueError),
    ("a NaN", np.array([[0, np.nan, 0]]), ValueError),
    ("strings", np.array([["1", "2", "3"]]), TypeError),
    ("booleans", np.ones((2, 3), bool), TypeError),
    ("None", None, TypeError),
]


@pytest.mark.parametrize("argument, refusal", [c[1:] for c in NOT_POINTS], ids=[c[0] for c in NOT_POINTS])
def test_arrays_that_are_not_points_are_refused(argument, refusal):
    plot = make_control(200, 150)
    assert plot.slx_drawfrompoints(cloud()) == 0
    expect_refused_leaving_the_picture(plot, plot.slx_drawfrompoints, argument, refusal)


def test_pick_finds_a_drawn_sample_near_its_pixel_and_nothing_far_from_any():
    plot = make_control()
    assert plot.slx_drawfromfunction("sin(x)*cos(y)") == 0
    drawn = picture(plot) != BACKGROUND
    rows, columns = np.nonzero(drawn)
    y, x = int(rows[len(rows) // 2]), int(columns[len(columns) // 2])
    kind, X, Y, a, b, value = plot.slx_pick(x, y)
    assert kind == surflix.TPickKind.pkSample
    assert abs(X - x) <= 5 and abs(Y - y) <= 5
    assert value == pytest.approx(np.sin(a) * np.cos(b), abs=1e-5)
    # A pixel with nothing drawn within the pick's reach.
    empty = np.argwhere(~np.lib.stride_tricks.sliding_window_view(np.pad(drawn, 5), (11, 11)).any(axis=(2, 3)))
    assert len(empty) > 0
    assert plot.slx_pick(int(empty[0][1]), int(empty[0][0])) is None


def test_surfaceat_reads_the_filled_surface_under_a_position_between_its_samples():
    plot = make_control()
    assert plot.slx_drawfromfunction("sin(x)*sin(y)") == 0
    assert plot.slx_surfaceat(100.5, 100.5) is None, "the fixed view's wire has no depth buffer"
    plot.set_slx_surfacestyle(surflix.SurfaceStyles.TSurfaceStyle.ssFilled)
    plot.slx_cleargraph()
    assert plot.slx_drawfromfunction("sin(x)*sin(y)") == 0
    rows, columns = np.nonzero(picture(plot) != BACKGROUND)
    found = [plot.slx_surfaceat(x + 0.5, y + 0.5) for y, x in zip(rows[::50], columns[::50])]
    seen = [f for f in found if f is not None]
    assert len(seen) > 0.9 * len(found)
    for kind, X, Y, a, b, value in seen:
        assert kind == surflix.TPickKind.pkSample
        assert value == pytest.approx(np.sin(a) * np.sin(b), abs=1e-5)
    # Not only the samples' own places: most positions lie off the line step's nodes.
    step = plot.slx_fun_xlinestep()
    assert np.mean([abs(a / step - round(a / step)) > 0.1 for _, _, _, a, _, _ in seen]) > 0.5
    assert plot.slx_surfaceat(-1, 5) is None


def test_a_plot_that_keeps_no_picks_leaves_nothing_to_pick_until_keeping_is_on_again():
    plot = make_control()
    assert plot.slx_drawfromfunction("sin(x)*cos(y)") == 0
    kept = picture(plot)
    rows, columns = np.nonzero(kept != BACKGROUND)
    pixels = [(x, y) for x, y in zip(columns[::20].tolist(), rows[::20].tolist()) if plot.slx_pick(x, y)]
    assert len(pixels) > 10
    for keeping in (False, True):
        plot.slx_keeppicks(keeping)
        plot.slx_cleargraph()  # leaves the choice as it is
        assert plot.slx_drawfromfunction("sin(x)*cos(y)") == 0
        assert np.array_equal(picture(plot), kept)
        assert [plot.slx_pick(x, y) is not None for x, y in pixels] == [keeping] * len(pixels)


def test_pick_finds_a_point_with_its_numbers():
    plot = make_control()
    points = np.array([[1.5, -2.0, 0.5]], np.float32)
    assert plot.slx_drawfrompoints(points) == 0
    rows, columns = np.nonzero(picture(plot) != BACKGROUND)
    picks = {plot.slx_pick(int(x), int(y)) for y, x in zip(rows, columns)} - {None}
    assert {(kind, a, b, c) for kind, _, _, a, b, c in picks} == {(surflix.TPickKind.pkPoint, 1.5, -2.0, 0.5)}
