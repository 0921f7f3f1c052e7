# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a wake-up costs the machine, second by second: bench/wakeprobe's two processes wake each
other at a fixed pace, and their run time per second moves with the price of a switch between
processes, which a virtual machine's host can raise several times over for seconds at a time
without any steal time to show for it."""
import statistics
import subprocess
import threading
import time


def run_ns(pid):
    with open(f'/proc/{pid}/schedstat') as f:
        return int(f.read().split()[0])


class WakePrice:
    """bench/wakeprobe running for as long as the object is entered, its run time read every
    second by a thread of its own."""

    def __init__(self, probe):
        self.probe = probe
        self._seconds = []  # (the monotonic time a second ended, the probe's run ms in it)
        self._failed = None
        self._lock = threading.Lock()
        self._stop = threading.Event()

    def __enter__(self):
        self._process = subprocess.Popen([self.probe])
        self._thread = threading.Thread(target=self._sample, daemon=True)
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self._stop.set()
        self._thread.join()
        self._process.kill()
        self._process.wait()

    def _pids(self):
        """The probe and its child, once the child is there."""
        pid = self._process.pid
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            with open(f'/proc/{pid}/task/{pid}/children') as f:
                children = [int(c) for c in f.read().split()]
            if children:
                return [pid, *children]
            time.sleep(0.01)
        raise RuntimeError('wakeprobe started no second process')

    def _sample(self):
        try:
            pids = self._pids()
            last = time.monotonic(), sum(map(run_ns, pids))
            while not self._stop.wait(1):
                now = time.monotonic(), sum(map(run_ns, pids))
                with self._lock:
                    self._seconds.append((now[0], (now[1] - last[1]) / (now[0] - last[0]) / 1e6))
                last = now
        except (OSError, RuntimeError) as e:  # the probe ended: no span can be judged any more
            self._failed = e

    def over(self, began, ended):
        """The span from `began` to `ended` (monotonic): (how many times dearer a wake-up was in
        its dearest whole second than in its cheapest, 1.0 for a span of less than two; the
        probe's run ms a second in its median second)."""
        if self._failed:
            raise RuntimeError(f'wakeprobe failed: {self._failed}')
        with self._lock:
            inside = [ms for end, ms in self._seconds if began + 1 <= end <= ended]
        if not inside:
            return 1.0, float('nan')
        level = statistics.median(inside)
        if len(inside) < 2 or min(inside) <= 0:
            return 1.0, level
        return max(inside) / min(inside), level
