"""Checks and waits: what every case asserts with."""

import time


class Failure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_until(what, test, timeout=10.0, interval=0.1):
    """Polls test() until it gives something true; returns that value."""
    deadline = time.monotonic() + timeout
    while True:
        value = test()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out after %.1f s waiting for %s" % (timeout, what))
        time.sleep(interval)


def stays(what, test, duration, interval=0.1):
    """Fails if test() turns false at any time during the next duration seconds."""
    deadline = time.monotonic() + duration
    while time.monotonic() < deadline:
        check(test(), "%s stopped holding" % what)
        time.sleep(interval)
