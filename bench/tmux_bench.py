"""Driving programs in tmux for the benchmarks: a private tmux server, one
session per program, and a control-mode client that sends commands and
reads screens without starting a tmux process each time."""

import os
import shlex
import statistics
import subprocess
import tempfile
import time


class Tmux:
    """A tmux server of our own. Sessions are WIDTHxHEIGHT panes without a
    status line; the control client sits in a session of its own, so pane
    output is never copied to it."""

    def __init__(self, columns=80, rows=25, terminal="tmux-256color"):
        self.columns, self.rows = columns, rows
        self.socket = "qor-bench-%d" % os.getpid()
        self.base = ["tmux", "-L", self.socket, "-f", "/dev/null"]
        self.run("start-server", ";", "set-option", "-g", "status", "off",
                 ";", "set-option", "-g", "default-terminal", terminal,
                 ";", "set-option", "-g", "remain-on-exit", "on",
                 ";", "new-session", "-d", "-s", "ctl", "-x", "80", "-y",
                 "25", "exec sleep 1000000")
        self.control = subprocess.Popen(self.base + ["-C", "attach", "-t",
                                                     "=ctl"],
                                        stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE)
        self._block()  # the attach's own reply

    def run(self, *args):
        return subprocess.run(self.base + list(args), check=True,
                              stdout=subprocess.PIPE).stdout.decode()

    def _block(self):
        lines = []
        inside = False
        while True:
            line = self.control.stdout.readline()
            if not line:
                raise RuntimeError("tmux control client ended")
            if line.startswith(b"%begin"):
                inside, lines = True, []
            elif inside and (line.startswith(b"%end") or
                             line.startswith(b"%error")):
                if line.startswith(b"%error"):
                    raise RuntimeError(b"".join(lines).decode())
                return b"".join(lines)
            elif inside:
                lines.append(line)

    def command(self, text):
        """One tmux command through the control client; its output."""
        self.control.stdin.write(text.encode() + b"\n")
        self.control.stdin.flush()
        return self._block()

    def start(self, name, command, cwd=None, env=None, rows=None):
        """A session NAME running COMMAND (a shell command line)."""
        args = ["new-session", "-d", "-s", name, "-x", str(self.columns),
                "-y", str(rows or self.rows)]
        if cwd:
            args += ["-c", cwd]
        for k, v in (env or {}).items():
            args += ["-e", "%s=%s" % (k, v)]
        self.run(*args, "exec " + command)

    def respawn(self, name, command, cwd=None, env=None):
        args = ["respawn-pane", "-k", "-t", target(name)]
        if cwd:
            args += ["-c", cwd]
        for k, v in (env or {}).items():
            args += ["-e", "%s=%s" % (k, v)]
        self.run(*args, "exec " + command)
        self.run("clear-history", "-t", target(name))

    def keys(self, name, *keys):
        self.command("send-keys -t %s %s" % (target(name),
                                             " ".join(keys)))

    def screen(self, name, colours=True, rows=None):
        """The pane's text (with colours), or only its first ROWS rows."""
        return self.command("capture-pane -p %s%s-t %s" %
                            ("-e " if colours else "",
                             "-S 0 -E %d " % (rows - 1) if rows else "",
                             target(name)))

    def pid(self, name):
        return int(self.command("display-message -p -t %s '#{pane_pid}'" %
                                target(name)).strip())

    def wait_for(self, name, test, timeout=10.0, pause=0.001):
        """Polls the screen until test(screen) holds; the time it held."""
        end = time.perf_counter() + timeout
        while True:
            s = self.screen(name)
            if test(s):
                return time.perf_counter()
            if time.perf_counter() > end:
                raise TimeoutError("screen of %s never showed what was "
                                   "expected:\n%s" % (name, s.decode(
                                       errors="replace")))
            time.sleep(pause)

    def picture(self, name, rows=None):
        """What the pane shows (in its first ROWS rows): (text, text with
        colours)."""
        return self.screen(name, False, rows), self.screen(name, True, rows)

    def wait_picture(self, name, picture, timeout=10.0, pause=0.001,
                     rows=None):
        """Polls until the pane shows PICTURE (from picture(), of as many
        rows); the time it did. The cheap text capture is polled, the
        colours checked once the text is there."""
        end = time.perf_counter() + timeout
        while True:
            if self.screen(name, False, rows) == picture[0]:
                now = time.perf_counter()
                if self.screen(name, True, rows) == picture[1]:
                    return now
            if time.perf_counter() > end:
                raise TimeoutError("%s never showed the picture" % name)
            time.sleep(pause)

    def wait_text(self, name, text, timeout=10.0):
        return self.wait_for(name, lambda s: text.encode() in s, timeout)

    def settle(self, name, quiet=1.0, timeout=30.0):
        """Waits until the screen stays the same for QUIET seconds; returns
        the screen."""
        end = time.perf_counter() + timeout
        last, since = None, time.perf_counter()
        while time.perf_counter() < end:
            s = self.screen(name)
            now = time.perf_counter()
            if s != last:
                last, since = s, now
            elif now - since >= quiet:
                return s
            time.sleep(0.02)
        raise TimeoutError("screen of %s never settled" % name)

    def close(self):
        try:
            self.control.stdin.close()
            self.control.wait(timeout=5)
        except Exception:
            pass
        subprocess.run(self.base + ["kill-server"], stderr=subprocess.DEVNULL)


def target(name):
    return "=%s:0.0" % name


def median(values):
    return statistics.median(values)


def proc_cpu_ticks(pid):
    """utime + stime of a process, in clock ticks."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def proc_schedstat(pid):
    """(nanoseconds on a CPU, times it was run) of a process, or None."""
    try:
        with open("/proc/%d/schedstat" % pid) as f:
            fields = f.read().split()
        return int(fields[0]), int(fields[2])
    except (FileNotFoundError, IndexError):
        return None


def proc_status(pid, key):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(key + ":"):
                return line.split(":", 1)[1].strip()
    return None


def process_of(pane_pid, name):
    """The process called NAME at or below the pane's process (a wrapper
    such as strace may stand between)."""
    todo = [pane_pid]
    while todo:
        p = todo.pop()
        try:
            with open("/proc/%d/comm" % p) as f:
                if f.read().strip() == name:
                    return p
            with open("/proc/%d/task/%d/children" % (p, p)) as f:
                todo += [int(c) for c in f.read().split()]
        except FileNotFoundError:
            pass
    return None


def temp_dir(prefix):
    return tempfile.mkdtemp(prefix=prefix)


def quote(s):
    return shlex.quote(str(s))
