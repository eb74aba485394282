"""Runs a built program in a temporary copy of its run folder, for the export checks."""

import os
import shutil
import subprocess
import tempfile

# A first tithi name with the characters the exports quote or escape: comma, semicolon,
# backslash; at most 11 characters, the width of a tithi name.
AWKWARD_NAME = "Pr,t;pat\\x"


# A first tithi name with name-file bytes that are ASCII control codes (0x01, 0x1F, 0x7F),
# and the display glyphs the exports write for it.
CONTROL_NAME = b"P\x01r\x1Fa\x7F"
CONTROL_NAME_GLYPHS = "P\u263Ar\u25BCa\u2302"


def run_in_copy(program, run_folder, arguments, awkward=False, first_name=None):
    """Runs `program` with `arguments` in a temporary folder holding copies of the data files
    of `run_folder`; with `awkward`, the first name of the name file is AWKWARD_NAME (quoted,
    as the name file takes an item with commas); with `first_name` (bytes), it is that.
    Returns the finished process and the sorted names of the files left in the folder."""
    with tempfile.TemporaryDirectory() as folder:
        for name in ("TITHI.NAM", "TITHI.PUR"):
            shutil.copy(os.path.join(run_folder, name), folder)
        if awkward or first_name is not None:
            path = os.path.join(folder, "TITHI.NAM")
            with open(path, "rb") as names:
                lines = names.read().split(b"\r\n")
            lines[0] = (b'"' + AWKWARD_NAME.encode("ascii") + b'"' if awkward
                        else first_name)
            with open(path, "wb") as names:
                names.write(b"\r\n".join(lines))
        done = subprocess.run([program] + arguments, cwd=folder, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=120)
        return done, sorted(os.listdir(folder))
