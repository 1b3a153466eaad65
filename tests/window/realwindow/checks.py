"""Named checks that report ok or FAIL, and waiting for what a screen shows."""

import argparse
import time


class CheckFailed(Exception):
    pass


class Checks:
    """Runs named checks one by one, prints ok or FAIL with the reason for each, and keeps the
    names of those that failed. A window that never shows up fails its check too."""

    def __init__(self):
        self.failures = []

    def __call__(self, name, check):
        """Runs check(); whether it passed."""
        try:
            check()
        except (CheckFailed, AssertionError) as failure:
            self.failures.append(name)
            print(f"FAIL {name}: {failure}")
            return False
        print(f"ok   {name}")
        return True

    def exit_code(self):
        print(f"{len(self.failures)} failed" if self.failures else "all checks passed")
        return 1 if self.failures else 0


def wait_for(what, observe, timeout, interval=0.02):
    """Calls observe() until it returns something true and returns that; fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        result = observe()
        if result:
            return result
        if time.monotonic() > deadline:
            raise CheckFailed(f"{what}: not seen within {timeout:.1f} s")
        time.sleep(interval)


def options(description, *more):
    """The command line of a test: --program, the program to start, and the options that each
    of more, a function, adds to the parser."""
    parser = argparse.ArgumentParser(description=description,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True, help="the program to start")
    for add in more:
        add(parser)
    return parser.parse_args()
