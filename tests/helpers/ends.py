"""What the tests of a run's ends share: the signals that end it, and the
child's setting of them."""

import os
import signal

SIGNALS = (signal.SIGHUP, signal.SIGINT, signal.SIGQUIT, signal.SIGTERM)


def default_ends():
    """Run in the child: the ends take their default action whatever this
    test inherited (a background job of a shell ignores SIGINT and SIGQUIT,
    and the program keeps what it finds ignored)."""
    for sig in SIGNALS:
        signal.signal(sig, signal.SIG_DFL)


def no_core(d):
    # SIGQUIT may leave a core where the limits allow one; it is not data.
    for name in os.listdir(d):
        if name.startswith("core"):
            os.unlink(os.path.join(d, name))
