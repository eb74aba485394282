"""Runs a built program in a temporary copy of its run folder, for the export checks."""

import os
import shutil
import subprocess
import tempfile

# A first tithi name with the characters the exports quote or escape: comma, semicolon,
# backslash; at most 11 characters, the width of a tithi name.
AWKWARD_NAME = "Pr,t;pat\\x"


def run_in_copy(program, run_folder, arguments, awkward=False):
    """Runs `program` with `arguments` in a temporary folder holding copies of the data files
    of `run_folder`; with `awkward`, the first name of the name file is AWKWARD_NAME (quoted,
    as the name file takes an item with commas). Returns the finished process and the sorted
    names of the files left in the folder."""
    with tempfile.TemporaryDirectory() as folder:
        for name in ("TITHI.NAM", "TITHI.PUR"):
            shutil.copy(os.path.join(run_folder, name), folder)
        if awkward:
            path = os.path.join(folder, "TITHI.NAM")
            with open(path, "rb") as names:
                lines = names.read().split(b"\r\n")
            lines[0] = b'"' + AWKWARD_NAME.encode("ascii") + b'"'
            with open(path, "wb") as names:
                names.write(b"\r\n".join(lines))
        done = subprocess.run([program] + arguments, cwd=folder, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=120)
        return done, sorted(os.listdir(folder))
