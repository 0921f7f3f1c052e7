# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Processes that end with their whole process group, waiting for a condition, and what /proc
says about a process.

Every process is started in a session, and so a process group, of its own; ending it ends the
group, so a tool that forks into the background (a D-Bus activation, a server's helper) goes too.
A process that leaves its group (a D-Bus activation starts services from the bus daemon; some
servers start helpers in sessions of their own) is found by a mark in its environment instead:
see marked() and end_marked().
"""

import os
import signal
import subprocess
import time


def wait_for(what, predicate, timeout=10.0, interval=0.02):
    """Polls predicate until it returns something truthy, and returns that; raises
    AssertionError (a test failure), naming `what`, if it never does."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(interval)


def end_group(proc, grace=3):
    """Ends the process group that `proc` leads: SIGTERM, then SIGKILL after `grace` seconds.
    Waits for `proc` and closes its pipes."""
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(proc.pid, sig)
        except ProcessLookupError:
            pass
        try:
            proc.wait(grace)
            break
        except subprocess.TimeoutExpired:
            continue
    for stream in (proc.stdin, proc.stdout, proc.stderr):
        if stream:
            try:
                stream.close()
            except OSError:
                pass  # a pipe whose reader is gone


class Processes:
    """Processes started by spawn() and ended, group and all, by stop(): the last one first.
    Also a context manager; register stop() with addCleanup() before start() so that a start that
    fails half-way is cleaned up too."""

    def __init__(self):
        self.processes = []

    def spawn(self, argv, **kwargs):
        """subprocess.Popen in a new session; stdin, stdout and stderr default to /dev/null."""
        for stream in ("stdin", "stdout", "stderr"):
            kwargs.setdefault(stream, subprocess.DEVNULL)
        proc = subprocess.Popen(argv, start_new_session=True, **kwargs)
        self.processes.append(proc)
        return proc

    def run(self, argv, timeout=10, **kwargs):
        """A short-lived tool: (exit status, stdout bytes, stderr bytes). Its group is ended if it
        hangs (then the status is negative)."""
        proc = self.spawn(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kwargs)
        try:
            out, err = proc.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            out, err = b"", f"{argv[0]} hung for {timeout} s".encode()
        finally:
            self.end(proc)
        return proc.returncode, out, err

    def end(self, proc):
        """Ends one process's group now and forgets it."""
        end_group(proc)
        if proc in self.processes:
            self.processes.remove(proc)

    def stop(self):
        while self.processes:
            self.end(self.processes[-1])

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    def start(self):
        return self


# -- /proc ----------------------------------------------------------------------------------------

MARK = "FARBO2_HARNESS_MARK"  # the environment variable that marks a desktop's processes


def marked(value):
    """The ids of the running processes whose environment holds MARK=value: everything started
    with that environment, and whatever they started in turn, wherever its process group. (Of
    another user's processes, only root can read the environment.)"""
    needle = f"{MARK}={value}".encode()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as f:
                if needle in f.read().split(b"\0"):
                    found.append(int(entry))
        except OSError:
            pass  # gone meanwhile, or not ours to read
    return found


def end_marked(value, timeout=5):
    """Kills every process marked with `value` (see marked()) until none is left; returns the ids
    of those it had to kill."""
    killed = set()
    deadline = time.monotonic() + timeout
    while True:
        left = [pid for pid in marked(value) if pid != os.getpid()]
        if not left:
            return sorted(killed)
        if time.monotonic() > deadline:
            raise RuntimeError(f"processes {left} outlive SIGKILL")
        for pid in left:
            try:
                os.kill(pid, signal.SIGKILL)
                killed.add(pid)
            except ProcessLookupError:
                pass
        time.sleep(0.05)

CLK_TCK = os.sysconf("SC_CLK_TCK")


def status_kib(pid, field):
    """A figure in KiB from /proc/PID/status: "VmRSS" now, "VmHWM" at its peak."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise RuntimeError(f"no {field} for {pid}")


def cpu_seconds(pid):
    """User plus system time the process has used so far, all its threads."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLK_TCK
