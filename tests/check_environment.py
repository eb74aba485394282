"""Every test of the build runs in the clean environment: HOME, the XDG data and
configuration folders and TITHI_INSTALLED_DATA_DIR each name a folder of the build's
tests/clean-environment, and no data file of tithi lies in them, so that no test can see the user's
files or those of an installed tithi (cmake/TestEnvironment.cmake).

Usage: check_environment.py CTEST BUILD_DIR. Exit status 0 when every test has it, 1
otherwise; prints each test that lacks it.
"""

import json
import os
import subprocess
import sys

VARIABLES = ["HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS",
             "TITHI_INSTALLED_DATA_DIR"]


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 1
    ctest, build = sys.argv[1], os.path.realpath(sys.argv[2])
    root = os.path.join(build, "tests", "clean-environment")
    listed = subprocess.run([ctest, "--show-only=json-v1"], cwd=build, capture_output=True,
                            text=True, timeout=120, check=True)
    tests = json.loads(listed.stdout)["tests"]
    bad = 0
    for test in tests:
        environment = {}
        for prop in test.get("properties", []):
            if prop["name"] == "ENVIRONMENT":
                for entry in prop["value"]:
                    name, _, value = entry.partition("=")
                    environment[name] = value
        wrong = [v for v in VARIABLES
                 if os.path.realpath(environment.get(v, "")) != os.path.join(root, v)]
        if wrong:
            bad += 1
            print("FAIL: %s does not set %s to its folder of %s" % (test["name"], ", ".join(wrong), root))
    # A program a test runs may leave caches in the home folder, but no data file of tithi
    # may lie in any of these folders.
    for folder, _, files in os.walk(root):
        for name in files:
            if name in ("TITHI.NAM", "TITHI.PUR", "places.txt", "observances.toml"):
                bad += 1
                print("FAIL: %s lies in the clean environment" % os.path.join(folder, name))
    print("%d tests, %d without the clean environment" % (len(tests), bad))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
