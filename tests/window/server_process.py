"""Stopping a display server that a test started."""

import subprocess


def stop(process, timeout=5.0):
    """Asks the server to end, by its process id, and kills it if it has not within timeout
    seconds. Does nothing to a server that has ended already."""
    if process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
