# Grids of heights from numpy: drawn as the formula surface at the same nodes is, whatever the
# array's type and layout; arrays that are not grids refused; NaN heights left out.
import tracemalloc

import numpy as np
import pytest

import surflix
from conftest import expect_refused_leaving_the_picture, make_control, picture, share_near, Signals

BACKGROUND = 0xFF000000  # the demonstration's black canvas
# Not symmetric in x and y, so that a grid with its rows and columns swapped would show. The
# formula's x runs along depth (the grid's rows), its y along x (the columns).
FORMULA = "sin(x)*2+cos(y/2)-x*y/5"


def formula_heights(depths, xs):
    z, x = np.meshgrid(np.asarray(depths, np.float64), np.asarray(xs, np.float64), indexing="ij")
    return np.sin(z) * 2 + np.cos(x / 2) - z * x / 5


def sample_positions(top, bottom, step):
    """Where a formula plot samples a range: the top, then each single-precision step down while
    above the bottom; from the lowest to the top, as the grid's nodes run."""
    top, bottom, step = np.float32(top), np.float32(bottom), np.float32(step)
    positions = [top]
    p = top - step
    while len(positions) < 2 or p > bottom:
        positions.append(p)
        p = p - step
    return positions[::-1]


def set_ranges(plot, xs, depths, lower):
    """Ground ranges to the top nodes; the lower ends at `lower` of the lowest nodes."""
    plot.set_slx_drawxmax(float(xs[-1]))
    plot.set_slx_drawzmax(float(depths[-1]))
    plot.set_slx_drawxmin(float(lower(xs[0])))
    plot.set_slx_drawzmin(float(lower(depths[0])))


def formula_and_nodes(step, style=surflix.SurfaceStyles.TSurfaceStyle.ssWire):
    """The formula's picture with ranges of different lengths in x and depth, and the nodes it
    sampled. Each range ends just below its lowest sample, so that the formula samples it."""
    xs = sample_positions(3.14, -3.14, step)
    depths = sample_positions(2.0, -2.0, step)
    plot = make_control()
    plot.set_slx_surfacestyle(style)
    for setter in (plot.set_slx_fun_step, plot.set_slx_fun_xlinestep, plot.set_slx_fun_zlinestep):
        setter(float(np.float32(step)))
    set_ranges(plot, xs, depths, lambda p: np.nextafter(p, np.float32(-np.inf)))
    plot.slx_cleargraph()
    assert plot.slx_drawfromfunction(FORMULA) == 0
    return plot, xs, depths


def grid_control_like(plot, xs, depths):
    grid = make_control()
    for name in ("slx_fun_step", "slx_fun_xlinestep", "slx_fun_zlinestep", "slx_surfacestyle"):
        grid.setProperty(name, plot.property(name))
    set_ranges(grid, xs, depths, lambda p: p)
    grid.slx_cleargraph()
    return grid


STYLES = surflix.SurfaceStyles.TSurfaceStyle


@pytest.mark.parametrize("style", [STYLES.ssWire, STYLES.ssFilledWire], ids=["wire", "filled"])
@pytest.mark.parametrize("dtype", [np.float32, np.float64])
def test_grid_at_the_formula_samples_draws_the_formula_picture(dtype, style):
    # Steps of 0.1 are inexact: the formula's subtractions and the grid's evenly spread nodes
    # differ in the last bits, which may move a node across a pixel's edge.
    formula, xs, depths = formula_and_nodes(0.1, style)
    grid = grid_control_like(formula, xs, depths)
    heights = formula_heights(depths, xs).astype(dtype)
    assert heights.shape == (len(depths), len(xs)) and len(depths) != len(xs)
    assert grid.slx_drawfromgrid(heights) == 0
    expected, drawn = picture(formula), picture(grid)
    assert np.count_nonzero(expected != BACKGROUND) > 1000
    assert share_near(drawn, expected, BACKGROUND) >= 0.99
    assert share_near(expected, drawn, BACKGROUND) >= 0.99


def test_grid_with_rows_and_columns_swapped_draws_another_picture():
    formula, xs, depths = formula_and_nodes(0.25)
    grid = grid_control_like(formula, xs, depths)
    heights = formula_heights(depths, xs).astype(np.float32)
    # The same numbers read as columns × rows: a square grid would hide the swap.
    assert grid.slx_drawfromgrid(np.ascontiguousarray(heights.T)) == 0
    assert share_near(picture(grid), picture(formula), BACKGROUND) < 0.9


def smooth_grid():
    xs = np.linspace(-3.14, 3.14, 41)
    depths = np.linspace(-3.14, 3.14, 29)
    return formula_heights(depths, xs).astype(np.float32)


def strided(heights):
    wide = np.zeros((heights.shape[0], heights.shape[1] * 2), np.float32)
    wide[:, ::2] = heights
    return wide[:, ::2]


# The same heights in other types and layouts, each converted to what the plot reads.
LAYOUTS = {
    "float64": lambda h: h.astype(np.float64),
    "column-major": np.asfortranarray,
    "every second column of a wider array": strided,
    "flipped view of a flipped copy": lambda h: np.flipud(np.flipud(h).copy()),
    "big-endian float32": lambda h: h.astype(">f4"),
    "nested lists": lambda h: h.tolist(),
}


@pytest.mark.parametrize("layout", LAYOUTS.values(), ids=LAYOUTS.keys())
def test_other_types_and_layouts_draw_the_float32_picture(layout):
    heights = smooth_grid()
    reference, converted = make_control(), make_control()
    assert reference.slx_drawfromgrid(heights) == 0
    argument = layout(heights)
    assert converted.slx_drawfromgrid(argument) == 0
    expected = picture(reference)
    assert np.count_nonzero(expected != BACKGROUND) > 1000
    assert np.array_equal(picture(converted), expected)


def test_integer_heights_draw_the_picture_of_their_float_values():
    heights = np.arange(6 * 5, dtype=np.int64).reshape(6, 5) % 7 - 3
    reference, converted = make_control(), make_control()
    assert reference.slx_drawfromgrid(heights.astype(np.float32)) == 0
    assert converted.slx_drawfromgrid(heights) == 0
    assert np.array_equal(picture(converted), picture(reference))


def traced_peak(plot, heights):
    tracemalloc.start()
    try:
        plot.slx_drawfromgrid(heights)
        return tracemalloc.get_traced_memory()[1]
    finally:
        tracemalloc.stop()


def test_a_c_contiguous_float32_grid_is_read_where_it_lies():
    plot = make_control(200, 150)
    heights = np.zeros((1000, 1000), np.float32)
    # numpy reports its allocations to tracemalloc: a converted grid's copy shows.
    assert traced_peak(plot, heights.astype(np.float64)) >= heights.nbytes
    assert traced_peak(plot, heights) < heights.nbytes // 10


NOT_GRIDS = [
    ("one dimension", np.zeros(9, np.float32), ValueError),
    ("no dimension", np.float32(1), ValueError),
    ("three dimensions", np.zeros((3, 3, 3), np.float32), ValueError),
    ("empty", np.zeros((0, 0), np.float32), ValueError),
    ("no rows", np.zeros((0, 4), np.float32), ValueError),
    ("no columns", np.zeros((4, 0)), ValueError),
    ("one row", np.zeros((1, 5), np.float32), ValueError),
    ("one column", np.zeros((5, 1)), ValueError),
    ("strings", np.array([["1", "2"], ["3", "4"]]), TypeError),
    ("a string", "1 2 3 4", TypeError),
    ("objects", np.array([[None, 1], [2, 3]], dtype=object), TypeError),
    ("None", None, TypeError),
    ("booleans", np.ones((3, 3), bool), TypeError),
    ("complex numbers", np.ones((3, 3), complex), TypeError),
    ("ragged lists", [[1.0, 2.0], [3.0]], TypeError),
    ("a dictionary", {"heights": [[1, 2], [3, 4]]}, TypeError),
]


@pytest.mark.parametrize("argument, refusal", [c[1:] for c in NOT_GRIDS], ids=[c[0] for c in NOT_GRIDS])
def test_arrays_that_are_not_grids_are_refused_and_the_picture_stays(argument, refusal):
    plot = make_control(200, 150)
    assert plot.slx_drawfromgrid(np.ones((3, 3), np.float32)) == 0
    expect_refused_leaving_the_picture(plot, plot.slx_drawfromgrid, argument, refusal)


def nan_plot(heights):
    """Lines of constant depth only, nothing else, over a 3 × 3 grid from -3 to 3."""
    plot = make_control()
    plot.set_slx_fun_drawvertlines(False)
    plot.set_slx_drawaxises(False)
    plot.set_slx_drawnumbers(False)
    for setter, value in ((plot.set_slx_drawxmin, -3), (plot.set_slx_drawxmax, 3),
                          (plot.set_slx_drawzmin, -3), (plot.set_slx_drawzmax, 3)):
        setter(value)
    plot.slx_cleargraph()
    assert plot.slx_drawfromgrid(heights) == 0
    return picture(plot)


def test_a_nan_height_leaves_out_the_segments_that_touch_it():
    flat = np.zeros((3, 3), np.float32)
    middle_node, middle_row = flat.copy(), flat.copy()
    middle_node[1, 1] = np.nan
    middle_row[1, :] = np.nan
    # The middle row's two segments both touch its middle node: without that node, the row
    # draws nothing, as a row without any node does.
    assert np.array_equal(nan_plot(middle_node), nan_plot(middle_row))
    assert not np.array_equal(nan_plot(middle_node), nan_plot(flat))
    assert np.count_nonzero(nan_plot(middle_row) != BACKGROUND) > 100


def test_an_infinite_height_ends_the_plot_with_an_overflow_after_plot_failed():
    plot = make_control()
    sent = Signals(plot)
    heights = np.zeros((3, 3), np.float32)
    heights[0, 2] = np.inf
    with pytest.raises(OverflowError) as raised:
        plot.slx_drawfromgrid(heights)
    assert isinstance(raised.value, ArithmeticError)
    assert sent.take() == [("plotFailed", str(raised.value))]
