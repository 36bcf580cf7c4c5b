"""The real keyhaven window on one of the synced computers, on a private X display, driven
with xdotool as a person would with the keyboard. Every wait is bounded; the display and
the window are stopped by their ids.
"""

import os
import subprocess
import time

from synced_computers import stop_process

TITLE = "Keyhaven"
WINDOW_TIMEOUT_S = 15
# A first start on a busy machine may take longer.
START_TIMEOUT_S = 45
# Dialogs are narrower than this; the main window is wider.
DIALOG_MAX_WIDTH = 900


class PrivateDisplay:
    """An Xvfb server of this run's own, on a display number far from those of desktops and
    xvfb-run, answering before it is used."""

    FIRST_NUMBER = 400
    ATTEMPTS = 20

    def __init__(self):
        for number in range(self.FIRST_NUMBER, self.FIRST_NUMBER + self.ATTEMPTS):
            if os.path.exists(f"/tmp/.X{number}-lock"):
                continue
            self.name = f":{number}"
            self.process = subprocess.Popen(
                # Without -noreset the server starts over whenever its last client leaves, as
                # each xdotool call does, and refuses a program that connects meanwhile.
                ["Xvfb", self.name, "-screen", "0", "1600x1000x24", "-nolisten", "tcp", "-noreset"],
                stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL,
            )
            if self.answers():
                return
            self.stop()
        raise RuntimeError("no private X display could be started")

    def answers(self):
        deadline = time.monotonic() + WINDOW_TIMEOUT_S
        while time.monotonic() < deadline and self.process.poll() is None:
            probe = subprocess.run(
                ["xdotool", "getdisplaygeometry"],
                capture_output=True,
                env=dict(os.environ, DISPLAY=self.name),
                timeout=WINDOW_TIMEOUT_S,
            )
            if probe.returncode == 0:
                return True
            time.sleep(0.1)
        return False

    def state(self):
        code = self.process.poll()
        return "running" if code is None else f"ended with {code}"

    def stop(self):
        stop_process(self.process)


def xdotool(display, *arguments):
    result = subprocess.run(
        ["xdotool", *arguments],
        capture_output=True,
        text=True,
        env=dict(os.environ, DISPLAY=display.name),
        timeout=WINDOW_TIMEOUT_S,
    )
    return result.stdout


class Window:
    """keyhaven started on a computer with its data folder in the synced folder."""

    def __init__(self, computer, display, program, data_folder):
        self.display = display
        self.seen = set(self.visible())
        environment = dict(computer.environment(), DISPLAY=display.name, QT_QPA_PLATFORM="xcb")
        with open(computer.root / "window.log", "a") as log:
            self.process = subprocess.Popen(
                computer.command([program, "--data-dir", str(data_folder)]),
                env=environment,
                stdout=log,
                stderr=subprocess.STDOUT,
            )
        self.main = None

    def visible(self):
        found = xdotool(self.display, "search", "--onlyvisible", "--name", f"^{TITLE}$")
        return [int(line) for line in found.split()]

    def width(self, window):
        shell = xdotool(self.display, "getwindowgeometry", "--shell", str(window))
        values = dict(line.split("=", 1) for line in shell.split() if "=" in line)
        return int(values.get("WIDTH", "0"))

    def new_window(self, timeout_s=WINDOW_TIMEOUT_S):
        """The next window of the program to appear; None after timeout_s."""
        deadline = time.monotonic() + timeout_s
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                return None
            for window in self.visible():
                if window not in self.seen:
                    self.seen.add(window)
                    return window
            time.sleep(0.05)
        return None

    def open(self, passphrase):
        """Answers the passphrase prompt and waits for the main window; what went wrong, if anything."""
        prompt = self.new_window(START_TIMEOUT_S)
        if prompt is None:
            return "no passphrase prompt appeared"
        self.type_in(prompt, passphrase)
        self.keys("Return")
        self.main = self.new_window()
        if self.main is None:
            return f"no window followed the prompt (width {self.width(prompt)})"
        if self.width(self.main) < DIALOG_MAX_WIDTH:
            return f"a dialog {self.width(self.main)} wide followed the prompt"
        return None

    def type_in(self, window, text):
        xdotool(self.display, "windowfocus", "--sync", str(window))
        xdotool(self.display, "type", "--delay", "5", text)

    def keys(self, *names):
        for name in names:
            xdotool(self.display, "key", name)

    def focus_main(self):
        xdotool(self.display, "windowfocus", "--sync", str(self.main))

    def answer_questions(self, keys, timeout_s):
        """Answers each dialog that appears within timeout_s with keys; how many there were."""
        answered = 0
        while True:
            dialog = self.new_window(timeout_s)
            if dialog is None:
                return answered
            xdotool(self.display, "windowfocus", "--sync", str(dialog))
            self.keys(*keys)
            answered += 1

    def wait_ended(self, timeout_s=WINDOW_TIMEOUT_S):
        try:
            return self.process.wait(timeout=timeout_s)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        stop_process(self.process)
