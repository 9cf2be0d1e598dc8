"""A private desktop for one screen-reader run: a virtual X display, a D-Bus session bus
with the accessibility (AT-SPI) bus, and home, configuration and runtime folders of its own,
so that nothing of the user's settings is read and nothing is written outside a temporary
folder.

Every process of the session carries a token in its environment. Daemons that detach
(speech-dispatcher and its output module, the accessibility bus's own dbus-daemon and the
registry it starts) are found by that token at the end and ended by their process id, as
are the processes started here.
"""

import ctypes
import os
import select
import shutil
import signal
import subprocess
import tempfile
import time
import uuid

SESSION_TOKEN_VARIABLE = "ZEPHRANE_SCREEN_READER_SESSION"

# speech-dispatcher's own settings, then audio to ALSA's null device: without a sound
# server it cannot open any output, and the screen reader then waits for it forever after
# its first few utterances.
SPEECH_DISPATCHER_CONF = """Include "/etc/speech-dispatcher/speechd.conf"
AudioOutputMethod "alsa"
AudioALSADevice "null"
"""


class SessionError(Exception):
    """A service of the session did not come up."""


PR_SET_CHILD_SUBREAPER = 36


def _read_line_from(fd, timeout, what):
    """The first line a child writes to the pipe fd, within timeout seconds."""
    data = b""
    deadline = time.monotonic() + timeout
    while not data.endswith(b"\n"):
        remaining = deadline - time.monotonic()
        if remaining <= 0 or not select.select([fd], [], [], remaining)[0]:
            raise SessionError(f"{what} did not start within {timeout} s")
        chunk = os.read(fd, 4096)
        if not chunk:
            raise SessionError(f"{what} ended before it started")
        data += chunk
    return data.decode().strip()


def _process_ids_with_token(token):
    marker = f"{SESSION_TOKEN_VARIABLE}={token}".encode()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as environ:
                if marker in environ.read().split(b"\0"):
                    found.append(int(entry))
        except OSError:
            pass  # gone meanwhile, or another user's
    return found


def _is_running(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            # A zombie has ended; only its parent's wait is missing.
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def end_process(pid, grace=5.0):
    """Ends pid with SIGTERM, and with SIGKILL if it is still there after grace seconds."""
    for sig, wait in ((signal.SIGTERM, grace), (signal.SIGKILL, 2.0)):
        try:
            os.kill(pid, sig)
        except ProcessLookupError:
            return
        deadline = time.monotonic() + wait
        while time.monotonic() < deadline:
            try:
                if os.waitpid(pid, os.WNOHANG)[0] == pid:
                    return
            except ChildProcessError:
                pass  # not our child: watch /proc instead
            if not _is_running(pid):
                return
            time.sleep(0.05)


def _collect_ended_children():
    while True:
        try:
            if os.waitpid(-1, os.WNOHANG)[0] == 0:
                return
        except ChildProcessError:
            return


class DesktopSession:
    def __init__(self):
        # Daemons that detach become children of this process rather than of the
        # system's first process, which in a container may never collect them once ended.
        ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
        self.token = uuid.uuid4().hex
        self.folder = tempfile.mkdtemp(prefix="zephrane-screen-reader-")
        self.children = []  # subprocess.Popen, in the order started
        self.env = self._private_environment()

    def _private_environment(self):
        folders = {}
        for name in ("HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                     "XDG_STATE_HOME", "XDG_RUNTIME_DIR"):
            folders[name] = os.path.join(self.folder, name.lower())
            os.mkdir(folders[name], 0o700)
        speechd_folder = os.path.join(folders["XDG_CONFIG_HOME"], "speech-dispatcher")
        os.mkdir(speechd_folder)
        with open(os.path.join(speechd_folder, "speechd.conf"), "w") as conf:
            conf.write(SPEECH_DISPATCHER_CONF)

        env = {name: os.environ[name] for name in ("PATH",) if name in os.environ}
        env.update(folders)
        env.update({
            SESSION_TOKEN_VARIABLE: self.token,
            # English texts from Orca, and the full stop as the decimal symbol.
            "LC_ALL": "C.UTF-8",
            # Settings live in memory: no dconf service, nothing stored.
            "GSETTINGS_BACKEND": "memory",
            "XDG_CONFIG_DIRS": "/etc/xdg",
            "XDG_DATA_DIRS": "/usr/local/share:/usr/share",
        })
        return env

    def path(self, name):
        return os.path.join(self.folder, name)

    def start(self, args, log_name, **kwargs):
        """Starts a child in the session, its output going to the session's folder. Should
        this test be killed outright, the child goes with it (setpriv --pdeathsig)."""
        with open(self.path(log_name), "wb") as log:
            child = subprocess.Popen(["setpriv", "--pdeathsig", "KILL", "--", *args],
                                     env=self.env, stdin=subprocess.DEVNULL, stdout=log,
                                     stderr=subprocess.STDOUT, **kwargs)
        self.children.append(child)
        return child

    def _start_and_read_line(self, args, log_name, what, timeout):
        """Starts a child that writes one line to the file descriptor put in place of {fd}
        in its arguments once it is ready, and returns that line."""
        read_end, write_end = os.pipe()
        try:
            self.start([arg.format(fd=write_end) for arg in args], log_name,
                       pass_fds=[write_end])
            os.close(write_end)
            write_end = -1
            return _read_line_from(read_end, timeout, what)
        finally:
            os.close(read_end)
            if write_end >= 0:
                os.close(write_end)

    def start_display(self, timeout=20):
        # A display number of its own, chosen by the server: other virtual displays on the
        # machine are not in the way. The screen is wider than the window's place as laid
        # out (646 + 430).
        display = self._start_and_read_line(
            ["Xvfb", "-displayfd", "{fd}", "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
            "xvfb.log", "Xvfb (the virtual display)", timeout)
        self.env["DISPLAY"] = ":" + display

    def start_session_bus(self, timeout=20):
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self._start_and_read_line(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile",
             "--address=unix:path=" + self.path("session-bus"), "--print-address={fd}"],
            "dbus-daemon.log", "dbus-daemon (the session bus)", timeout)

    def start_accessibility_bus(self, timeout=20):
        launcher = "/usr/libexec/at-spi-bus-launcher"
        if not os.access(launcher, os.X_OK):
            raise SessionError(f"{launcher} is missing (Debian package at-spi2-core)")
        child = self.start([launcher, "--launch-immediately"], "at-spi-bus-launcher.log")
        # Asked for the bus's name, not the bus itself: a call to org.a11y.Bus before the
        # launcher owns the name would have the session bus start a second launcher.
        deadline = time.monotonic() + timeout
        while True:
            asked = subprocess.run(
                ["dbus-send", "--session", "--print-reply", "--reply-timeout=2000",
                 "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                 "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"],
                env=self.env, capture_output=True, text=True, timeout=10)
            if asked.returncode == 0 and "boolean true" in asked.stdout:
                return
            if child.poll() is not None or time.monotonic() > deadline:
                raise SessionError(
                    f"the accessibility bus (at-spi-bus-launcher) did not come up within "
                    f"{timeout} s: {asked.stderr.strip() or 'no owner of org.a11y.Bus'}")
            time.sleep(0.1)

    def speech_dispatcher_pid(self):
        pid_file = os.path.join(self.env["XDG_RUNTIME_DIR"], "speech-dispatcher", "pid",
                                "speech-dispatcher.pid")
        try:
            with open(pid_file) as text:
                return int(text.read().split()[0])
        except (OSError, ValueError, IndexError):
            return None

    def close(self):
        """Ends every process of the session, the latest started first, and removes the
        session's folder."""
        for child in reversed(self.children):
            if child.poll() is None:
                end_process(child.pid)
        # speech-dispatcher detached from the screen reader that started it.
        speech_dispatcher = self.speech_dispatcher_pid()
        if speech_dispatcher and speech_dispatcher in _process_ids_with_token(self.token):
            end_process(speech_dispatcher)
        # Whatever else the session started: the accessibility bus's dbus-daemon and
        # registry, speech-dispatcher's output module.
        for pid in _process_ids_with_token(self.token):
            end_process(pid)
        _collect_ended_children()
        shutil.rmtree(self.folder, ignore_errors=True)
