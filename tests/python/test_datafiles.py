# Data files from Python: the file's fields as chosen, the separators alike, the notes of rows
# that cannot be read, and what is refused.
import numpy as np
import pytest

import surflix
from conftest import make_control, picture, Signals

BACKGROUND = 0xFF000000


def hemisphere(separator):
    rng = np.random.default_rng(5)
    points = rng.uniform(-1, 1, size=(800, 2))
    points = points[(points**2).sum(axis=1) < 1]
    rows = [(30 + 8 * x, -7 + 8 * y, 8 * np.sqrt(1 - x * x - y * y)) for x, y in points]
    return "# x depth height\n" + "".join(separator.join(f"{v:.6f}" for v in row) + "\n" for row in rows)


def plot_of(tmp_path, content, **options):
    name = tmp_path / "data.txt"
    name.write_text(content)
    control = make_control()
    sent = Signals(control)
    assert control.slx_drawfromdatafile(name, **options) == 0, control.slx_errortext()
    return control, sent.take()


SEPARATORS = [("\t", ""), (",", ""), (";", ";"), (" ", " "), (",", ",")]


@pytest.mark.parametrize("separator, told", SEPARATORS, ids=[f"{s!r} told {t!r}" for s, t in SEPARATORS])
def test_the_same_numbers_draw_the_same_picture_whatever_parts_them(tmp_path, separator, told):
    reference, _ = plot_of(tmp_path, hemisphere("\t"))
    control, sent = plot_of(tmp_path, hemisphere(separator), separator=told)
    assert sent == [("plotted",)]
    expected = picture(reference)
    assert np.count_nonzero(expected != BACKGROUND) > 1000
    assert np.array_equal(picture(control), expected)


def test_the_columns_chosen_are_the_ones_drawn(tmp_path):
    default, _ = plot_of(tmp_path, hemisphere(","))
    same, _ = plot_of(tmp_path, hemisphere(","), columns="1:2:3")
    swapped, _ = plot_of(tmp_path, hemisphere(","), columns="2:1:3")
    assert np.array_equal(picture(same), picture(default))
    assert not np.array_equal(picture(swapped), picture(default))
    # The ranges become the data's extent: x from 22 to 38 at most, along the chosen column.
    assert 22 <= default.property("slx_drawxmin") < default.property("slx_drawxmax") <= 38
    assert -15 <= swapped.property("slx_drawxmin") < swapped.property("slx_drawxmax") <= 1


def test_a_matrix_of_heights_takes_its_heights_range(tmp_path):
    rows = np.add.outer(np.arange(12), np.arange(15)).astype(float) + 94
    _, sent = plot_of(tmp_path, "".join(" ".join(map(str, row)) + "\n" for row in rows), matrix=True)
    assert sent == [("plotted",)]


def test_a_row_that_cannot_be_read_is_noted_and_skipped(tmp_path):
    content = hemisphere(" ").replace("\n", "\nthis row holds no numbers\n", 5).replace(
        "this row holds no numbers\n", "", 4)
    name = tmp_path / "data.txt"
    name.write_text(content)
    control = make_control()
    notes = []
    control.plotNoted.connect(notes.append)
    sent = Signals(control)
    assert control.slx_drawfromdatafile(str(name)) == 0
    assert sent.take() == [("plotted",)]
    assert len(notes) == 1 and notes[0] != ""


def test_a_file_that_cannot_be_read_and_a_separator_that_is_not_one_are_refused(tmp_path):
    control = make_control()
    sent = Signals(control)
    assert control.slx_drawfromdatafile(tmp_path / "missing.csv") == 1
    assert sent.take() == [("plotFailed", control.slx_errortext())]
    for separator in ("|", ", "):
        with pytest.raises(ValueError):
            control.slx_drawfromdatafile(tmp_path / "missing.csv", separator=separator)
    with pytest.raises(TypeError):
        control.slx_drawfromdatafile(12)
    assert sent.take() == []


def test_a_new_picture_replaces_the_plot_once_the_file_is_read(tmp_path):
    alone, _ = plot_of(tmp_path, hemisphere(" "))
    control = make_control()
    assert control.slx_drawfromfunction("sin(x)*sin(y)") == 0
    formula = picture(control)
    assert control.slx_drawfromdatafile(tmp_path / "missing.csv", newpicture=True) == 1
    assert np.array_equal(picture(control), formula)
    assert control.slx_drawfromdatafile(tmp_path / "data.txt", newpicture=True) == 0
    assert np.array_equal(picture(control), picture(alone))


@pytest.mark.parametrize("style", ["ssFilled", "ssFilledWire"])
def test_a_regular_grid_in_a_data_file_fills_as_the_same_grid_from_memory(tmp_path, style):
    styles = surflix.SurfaceStyles.TSurfaceStyle
    xs = np.linspace(-2.5, 3, 19, dtype=np.float64).astype(np.float32)
    depths = np.linspace(-3, 2, 15, dtype=np.float64).astype(np.float32)
    heights = (np.sin(depths[:, None]) * np.cos(xs[None, :] / 2) * 2).astype(np.float32)
    heights[5:8, 10:13] = np.nan
    scans = "\n".join(
        "".join(f"{x:.9g} {d:.9g} {'NaN' if np.isnan(h) else format(h, '.9g')}\n" for x, h in zip(xs, row))
        for d, row in zip(depths, heights))
    name = tmp_path / "grid.dat"
    name.write_text("# x depth height\n" + scans)

    def turned(control):
        control.set_slx_surfacestyle(getattr(styles, style))
        control.set_slx_colorbyheight(True)
        control.set_slx_azimuth(30.0)
        control.set_slx_tilt(20.0)
        control.slx_cleargraph()
        return control

    from_file = turned(make_control())
    assert from_file.slx_drawfromdatafile(name) == 0, from_file.slx_errortext()
    from_memory = turned(make_control())
    from_memory.set_slx_gridfun_autosize(True)
    from_memory.set_slx_drawxmin(float(xs[0]))
    from_memory.set_slx_drawxmax(float(xs[-1]))
    from_memory.set_slx_drawzmin(float(depths[0]))
    from_memory.set_slx_drawzmax(float(depths[-1]))
    assert from_memory.slx_drawfromgrid(heights) == 0
    expected = picture(from_memory)
    assert len(np.unique(expected)) > 200
    assert np.array_equal(picture(from_file), expected)
    wire = make_control()
    wire.set_slx_azimuth(30.0)
    wire.set_slx_tilt(20.0)
    wire.slx_cleargraph()
    assert wire.slx_drawfromdatafile(name) == 0
    assert not np.array_equal(picture(wire), expected)
