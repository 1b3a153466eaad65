"""The program under test, with its stderr kept, and stopping what a run started."""

import subprocess
import tempfile

from .checks import CheckFailed

EXIT_TIMEOUT = 10.0


def stop(process, timeout=5.0):
    """Asks a process this run started to end, by its process id, and kills it if it has not
    within timeout seconds. Does nothing to a process that has ended already."""
    if process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class Program:
    """One run of a program, started with env and no input, its stderr kept in a file. Use as a
    context manager; leaving it kills the program if it still runs."""

    def __init__(self, command, env):
        self.stderr = tempfile.TemporaryFile()
        self.process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=self.stderr)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    @property
    def pid(self):
        return self.process.pid

    def exited(self):
        """The exit code, or None while the program runs."""
        return self.process.poll()

    def exit_code(self, timeout=EXIT_TIMEOUT):
        """The exit code once the program ends; fails if it still runs after timeout."""
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise CheckFailed(f"still running {timeout:.0f} s later") from None

    def expect_exit(self, expected, timeout=EXIT_TIMEOUT):
        code = self.exit_code(timeout)
        if code != expected:
            raise CheckFailed(f"exit code {code}, expected {expected}; stderr:\n{self.errors()}")

    def errors(self):
        """All the program has written to stderr so far."""
        self.stderr.seek(0)
        return self.stderr.read().decode(errors="replace")

    def error_lines(self):
        return self.errors().splitlines()

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.stderr.close()


def check_failed_start(command, env, expected_code, first_line, timeout):
    """Runs a start-up that must fail, to its end: it must exit with expected_code and have
    first_line first on stderr. Returns the stderr lines, which it also prints."""
    try:
        result = subprocess.run(command, env=env, stdin=subprocess.DEVNULL, capture_output=True,
                                timeout=timeout)
    except subprocess.TimeoutExpired:
        raise CheckFailed(f"still running {timeout:.0f} s later") from None
    lines = result.stderr.decode(errors="replace").splitlines()
    print("stderr:\n  " + "\n  ".join(lines))
    if result.returncode != expected_code:
        raise CheckFailed(f"exit code {result.returncode}, expected {expected_code}")
    if not lines or lines[0] != first_line:
        raise CheckFailed(f"the first line is not {first_line!r}")
    return lines
