#!/usr/bin/env python3
"""The window with a real screen reader: Orca, on a private virtual desktop, driven with
real X key presses. After a formula and Enter Orca says the weight once, on the result field
the composition, the exact masses and the isotope pattern the tool tip shows, after a bad formula and Enter the
reason once, and Shift+Tab to the button says the button's name.

    orca_hears_outcomes.py path/to/zephrane

Needs Xvfb, xdotool, dbus-daemon, at-spi2-core, orca and speech-dispatcher. Ends every
process it started, also when it fails or is interrupted.
"""

import os
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from desktop_session import DesktopSession, SessionError  # noqa: E402
from orca_speech_log import OrcaSpeechLog, SpeechTimeout  # noqa: E402

WINDOW_TITLE = "Zephrane by Corvella"
WEIGHT_SAID = "Molecular weight 132.14"  # (NH4)2SO4 at two decimals
REASON_SAID = "Reason: Atomic number for  h not found!"  # h2o
BUTTON_SAID = "Molecular Weight push button"
# The end of the result field's description after (NH4)2SO4 at two decimals: the exact masses
# and the isotope pattern's peaks.
DESCRIPTION_END_SAID = ("monoisotopic mass 132.02; [M+H]+ m/z 133.03; [M-H]- m/z 131.01; "
                        "isotope pattern: 132.02 100.00 percent, 133.02 1.76 percent, "
                        "134.02 5.31 percent")

TOOLS = {"Xvfb": "xvfb", "xdotool": "xdotool", "dbus-daemon": "dbus-daemon",
         "dbus-send": "dbus-bin", "orca": "orca", "speech-dispatcher": "speech-dispatcher"}


class CheckFailed(Exception):
    pass


class Interrupted(Exception):
    pass


def _interrupted(signum, _frame):
    raise Interrupted(f"interrupted by signal {signal.Signals(signum).name}")


def check_tools():
    missing = [f"{tool} (Debian package {package})" for tool, package in TOOLS.items()
               if shutil.which(tool) is None]
    if missing:
        raise SessionError("missing: " + ", ".join(missing))
    # Orca refuses to start beside another Orca of the same user.
    others = other_orcas()
    if others:
        raise SessionError("another Orca of this user runs (process " + ", ".join(others) +
                           "); Orca starts only one per user")


def other_orcas():
    found = []
    for entry in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{entry}/comm") as comm:
                name = comm.read().strip()
            if name == "orca" and os.stat(f"/proc/{entry}").st_uid == os.getuid():
                found.append(entry)
        except OSError:
            pass
    return found


def xdotool(session, *args):
    subprocess.run(["xdotool", *args], env=session.env, check=True, timeout=15)


def find_window(session, window, timeout=30.0):
    deadline = time.monotonic() + timeout
    while True:
        found = subprocess.run(["xdotool", "search", "--name", f"^{WINDOW_TITLE}$"],
                               env=session.env, capture_output=True, text=True, timeout=10)
        if found.stdout.split():
            return found.stdout.split()[0]
        if window.poll() is not None:
            raise SessionError(f"the window ended with status {window.returncode} before "
                               f"it showed")
        if time.monotonic() > deadline:
            raise SessionError(f"the window did not show within {timeout} s")
        time.sleep(0.1)


def said_after(log, action, wanted):
    """Runs action, waits until Orca says wanted and then falls silent; returns what Orca
    said from the action on."""
    start = len(log.utterances())
    action()
    log.wait_for(wanted, since=start)
    return log.wait_until_quiet()[start:]


def expect_said_once(said, wanted, after):
    times = sum(wanted in utterance for utterance in said)
    if times != 1:
        raise CheckFailed(f"after {after} Orca said {wanted!r} {times} times, not once: "
                          f"{said}")


def run(session, log, program):
    check_tools()
    session.start_display()
    session.start_session_bus()
    session.start_accessibility_bus()

    orca = session.start(["orca", "--debug-file", log.debug_file], "orca.log")
    log.is_alive = lambda: orca.poll() is None
    try:
        log.wait_for("Screen reader on.", timeout=60)
    except SpeechTimeout as failure:
        raise SessionError(f"Orca did not start: {failure}") from None

    window = session.start([program], "zephrane.log")
    window_id = find_window(session, window)
    # No window manager runs here to hand out the keyboard focus.
    said_after(log, lambda: xdotool(session, "windowfocus", window_id), WINDOW_TITLE)

    def enter_formula(formula):
        xdotool(session, "key", "ctrl+a")
        xdotool(session, "type", "--delay", "20", formula)
        # Held as a person holds it: the press and the release come apart.
        xdotool(session, "keydown", "Return", "sleep", "0.5", "keyup", "Return")

    said = said_after(log, lambda: enter_formula("(NH4)2SO4"), WEIGHT_SAID)
    expect_said_once(said, WEIGHT_SAID, "(NH4)2SO4 and Enter")

    # The result field, two back in the tab order, says what its tool tip shows; then back to
    # the formula.
    said_after(log, lambda: xdotool(session, "key", "shift+Tab"), BUTTON_SAID)
    said = said_after(log, lambda: xdotool(session, "key", "shift+Tab"), DESCRIPTION_END_SAID)
    expect_said_once(said, DESCRIPTION_END_SAID, "Shift+Tab to the result field")
    said_after(log, lambda: xdotool(session, "key", "--delay", "200", "Tab", "Tab"),
               "Formula of Chemical Compound")

    said = said_after(log, lambda: enter_formula("h2o"), REASON_SAID)
    expect_said_once(said, REASON_SAID, "h2o and Enter")

    # Leaving the field computes too, and says the outcome once more.
    said = said_after(log, lambda: xdotool(session, "key", "shift+Tab"), BUTTON_SAID)
    expect_said_once(said, REASON_SAID, "Shift+Tab from the formula")


def main():
    if len(sys.argv) != 2:
        sys.exit(f"usage: {sys.argv[0]} path/to/zephrane")
    program = os.path.abspath(sys.argv[1])
    for signum in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(signum, _interrupted)

    session = DesktopSession()
    log = None
    status = 1
    try:
        log = OrcaSpeechLog(session.path("orca-debug.out"))
        run(session, log, program)
        print("Orca said:", *log.utterances(), sep="\n    ")
        status = 0
    except (SessionError, SpeechTimeout, CheckFailed, Interrupted, OSError,
            subprocess.SubprocessError) as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        report_logs(session, log)
    finally:
        # Interrupting the clean-up itself would leave processes behind.
        for signum in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            signal.signal(signum, signal.SIG_IGN)
        session.close()
        if log:
            log.close()
    return status


def report_logs(session, log):
    if log:
        print("Orca said:", *log.utterances(), sep="\n    ", file=sys.stderr)
    for name in ("orca.log", "zephrane.log", "at-spi-bus-launcher.log", "dbus-daemon.log",
                 "xvfb.log"):
        try:
            with open(session.path(name), errors="replace") as log:
                tail = log.read()[-2000:].strip()
        except OSError:
            continue
        if tail:
            print(f"--- {name} (end):\n{tail}", file=sys.stderr)


if __name__ == "__main__":
    sys.exit(main())
