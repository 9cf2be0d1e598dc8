"""What Orca said, read from its debug output (orca --debug-file): each utterance is a line
    HH:MM:SS.micro - SPEECH OUTPUT: 'text'
possibly followed by the voice's settings.

Orca writes its debug file through Python's buffer and never flushes it: in a plain file
the last utterances may stay unwritten for as long as Orca has nothing more to say. Given a
terminal as its debug file, Python writes each line at once; a thread copies what arrives
there to a file of the session.
"""

import os
import pty
import re
import select
import threading
import time
import tty

_UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*?)' ?(\{.*\})?$")


class SpeechTimeout(Exception):
    pass


class OrcaSpeechLog:
    def __init__(self, copy_path):
        """Orca's debug output is to go to self.debug_file; it is copied to copy_path."""
        self.copy_path = copy_path
        self._terminal, self._orca_end = pty.openpty()
        tty.setraw(self._orca_end)  # no carriage returns added to the lines
        self.debug_file = os.ttyname(self._orca_end)
        self._stop = threading.Event()
        self._said = []
        self._partial = b""
        self._lock = threading.Lock()
        self._copier = threading.Thread(target=self._copy, daemon=True)
        self._copier.start()
        self.is_alive = lambda: True

    def _copy(self):
        with open(self.copy_path, "wb") as copy:
            while not self._stop.is_set():
                if not select.select([self._terminal], [], [], 0.1)[0]:
                    continue
                try:
                    chunk = os.read(self._terminal, 65536)
                except OSError:
                    break
                copy.write(chunk)
                copy.flush()
                self._take_lines(chunk)

    def _take_lines(self, chunk):
        lines = (self._partial + chunk).split(b"\n")
        self._partial = lines.pop()
        utterances = []
        for line in lines:
            match = _UTTERANCE.search(line.decode("utf-8", errors="replace"))
            if match:
                utterances.append(match.group(1))
        with self._lock:
            self._said.extend(utterances)

    def close(self):
        self._stop.set()
        self._copier.join(timeout=5)
        os.close(self._terminal)
        os.close(self._orca_end)

    def utterances(self):
        """Everything Orca said so far."""
        with self._lock:
            return list(self._said)

    def wait_for(self, wanted, since=0, timeout=60.0):
        """Waits until an utterance after the first `since` ones contains the text wanted;
        returns the index of that utterance."""
        deadline = time.monotonic() + timeout
        while True:
            said = self.utterances()
            for index in range(since, len(said)):
                if wanted in said[index]:
                    return index
            if not self.is_alive():
                raise SpeechTimeout(f"Orca ended before it said {wanted!r}")
            if time.monotonic() > deadline:
                raise SpeechTimeout(f"Orca did not say {wanted!r} within {timeout} s")
            time.sleep(0.05)

    def wait_until_quiet(self, quiet=1.5, timeout=20.0):
        """Waits until Orca has said nothing new for `quiet` seconds; returns all it said.
        A repeated announcement would come in that time."""
        deadline = time.monotonic() + timeout
        said = self.utterances()
        last_change = time.monotonic()
        while time.monotonic() - last_change < quiet:
            if time.monotonic() > deadline:
                raise SpeechTimeout(f"Orca did not fall silent within {timeout} s")
            time.sleep(0.05)
            now = self.utterances()
            if len(now) != len(said):
                said = now
                last_change = time.monotonic()
        return said
