# The module as `cmake --install` puts it under a prefix: the interpreter the tests run with (the
# one the module is built for, Debian's /usr/bin/python3) imports it from
# <prefix>/lib/python3/dist-packages, with nothing from the build tree.
import os
import subprocess
import sys

SCRIPT = """
import os, sys
import numpy as np
from PyQt6.QtWidgets import QApplication
import surflix
app = QApplication([])
plot = surflix.TSurflix()
surflix.ApplyDemonstrationValues(plot)
plot.resize(200, 150)
plot.slx_cleargraph()
assert plot.slx_drawfromgrid(np.ones((3, 3), np.float32)) == 0
print(os.path.realpath(surflix.__file__))
"""


def test_the_installed_module_imports_and_plots(tmp_path):
    prefix = tmp_path / "prefix"
    subprocess.run([os.environ["CMAKE_COMMAND"], "--install", os.environ["SURFLIX_BUILD_DIR"], "--prefix", str(prefix)],
                   check=True, timeout=120, stdout=subprocess.DEVNULL)
    modules = prefix / "lib" / "python3" / "dist-packages"
    environment = {key: value for key, value in os.environ.items() if key != "PYTHONPATH"}
    environment.update(PYTHONPATH=str(modules), QT_QPA_PLATFORM="offscreen")
    run = subprocess.run([sys.executable, "-c", SCRIPT], env=environment, cwd=tmp_path, capture_output=True,
                         text=True, timeout=120)
    assert run.returncode == 0, run.stderr
    assert run.stdout.strip().startswith(os.path.realpath(modules)), run.stdout
