# Who owns a control made in Python: Qt, once it has a parent, and Python otherwise. A control
# that Qt has deleted raises RuntimeError on use; one that Qt owns outlives its Python name.
import gc

import pytest
from PyQt6 import sip
from PyQt6.QtWidgets import QVBoxLayout, QWidget

import surflix
from conftest import make_control


def test_a_control_its_parent_deleted_raises_runtime_error_on_use():
    parent = QWidget()
    control = surflix.TSurflix(parent)
    surflix.ApplyDemonstrationValues(control)
    sip.delete(parent)
    assert sip.isdeleted(control)
    for use in (lambda: control.slx_drawfromfunction("x"), lambda: control.set_slx_drawxmin(1.0),
                lambda: control.slx_pick(0, 0), lambda: control.width()):
        with pytest.raises(RuntimeError, match="deleted"):
            use()


def plots_once(control):
    sent = []
    control.plotted.connect(lambda: sent.append(True))
    assert control.slx_drawfromfunction("x*y") == 0
    return sent == [True]


def test_a_control_in_a_layout_outlives_its_python_name():
    window = QWidget()
    layout = QVBoxLayout(window)
    layout.addWidget(make_control())
    gc.collect()
    found = window.findChild(surflix.TSurflix)
    assert found is not None and not sip.isdeleted(found)
    assert plots_once(found)


def test_a_control_made_with_a_parent_outlives_its_python_name():
    parent = QWidget()
    control = surflix.TSurflix(parent=parent)
    surflix.ApplyDemonstrationValues(control)
    control.resize(200, 150)
    del control
    gc.collect()
    found = parent.findChild(surflix.TSurflix)
    assert found is not None and plots_once(found)
    # The parent, deleted by Qt, takes the control with it.
    sip.delete(parent)
    assert sip.isdeleted(found)


def test_a_control_python_owns_is_deleted_with_its_last_name():
    control = make_control()
    destroyed = []
    control.destroyed.connect(lambda: destroyed.append(True))
    del control
    gc.collect()
    assert destroyed == [True]


def test_a_python_subclass_keeps_the_control_drawing():
    class Labelled(surflix.TSurflix):
        def __init__(self):
            super().__init__()
            self.resized = 0

        def resizeEvent(self, event):
            self.resized += 1
            super().resizeEvent(event)

    control = Labelled()
    surflix.ApplyDemonstrationValues(control)
    control.resize(300, 200)
    control.show()
    control.slx_cleargraph()
    assert plots_once(control)
    assert control.resized >= 1
    control.deleteLater()
