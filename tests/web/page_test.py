#!/usr/bin/env python3
"""The web page in headless Chromium, as a phone would play it.

Serves the built page on a loopback port, opens it in Debian's chromium at a phone's size with touch, and drives it
through Chromium's DevTools protocol over a pipe (no extra packages): waits for the first level, takes a screenshot,
taps the spawner button, drags the bought character onto a lane slot, reads the state the page exposes
(window.glimmet.state(), the fields of a glimmet-sim dump), waits for the saves to reach the browser's storage, hides
the page behind another tab (the game pauses), shows it again, reloads and checks the bought character is still
there. Prints the page's transfer size (each file gzipped) and the time to
the first frame. Without chromium it says so and skips (exit 0).

    tests/web/page_test.py --page build/web/page [--screenshot FILE] [--chromium PATH]
"""

import argparse
import base64
import functools
import gzip
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 2, "mobile": True}
WAIT_SECONDS = 60  # the longest any one condition is waited for


class Failure(Exception):
    pass


class DevTools:
    """Chromium's DevTools protocol over --remote-debugging-pipe: JSON messages ended by a NUL byte."""

    def __init__(self, chromium, profile):
        to_browser_read, self._to_browser = os.pipe()
        self._from_browser, from_browser_write = os.pipe()
        os.set_inheritable(to_browser_read, True)
        os.set_inheritable(from_browser_write, True)
        # Chromium reads commands on fd 3 and writes answers on fd 4.
        def fds():
            os.dup2(to_browser_read, 3)
            os.dup2(from_browser_write, 4)
        args = [chromium, "--headless=new", "--remote-debugging-pipe", "--user-data-dir=" + profile,
                "--no-first-run", "--no-default-browser-check", "--disable-extensions", "--mute-audio",
                "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--autoplay-policy=no-user-gesture-required"]
        if os.geteuid() == 0:
            args.append("--no-sandbox")
        self._process = subprocess.Popen(args + ["about:blank"], preexec_fn=fds, close_fds=False,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self._next = 0
        self._buffer = b""
        self.session = None
        self.console = []

    def close(self):
        try:
            self.call("Browser.close")
        except Exception:
            pass
        try:
            self._process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self._process.kill()
            self._process.wait()
        os.close(self._to_browser)
        os.close(self._from_browser)

    def _read_message(self):
        while b"\0" not in self._buffer:
            chunk = os.read(self._from_browser, 1 << 16)
            if not chunk:
                raise Failure("chromium closed the DevTools pipe (did it crash?)")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=True):
        self._next += 1
        message = {"id": self._next, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        while True:
            answer = self._read_message()
            if answer.get("method") == "Runtime.consoleAPICalled":
                args = answer["params"].get("args", [])
                self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
            if answer.get("id") == self._next:
                if "error" in answer:
                    raise Failure(method + ": " + answer["error"].get("message", str(answer["error"])))
                return answer.get("result", {})

    def open_tab(self):
        target = self.call("Target.createTarget", {"url": "about:blank"}, session=False)["targetId"]
        self.session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True},
                                 session=False)["sessionId"]
        self.call("Runtime.enable")
        self.call("Page.enable")
        self.call("Emulation.setDeviceMetricsOverride", PHONE)
        self.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True})
        if "exceptionDetails" in result:
            raise Failure(expression + ": " + result["exceptionDetails"].get("text", "threw"))
        return result["result"].get("value")

    def wait_for(self, expression, what):
        deadline = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(0.05)
        lines = self.evaluate("window.glimmet ? glimmet.lines.slice(-20) : []") or []
        raise Failure("waited %d s for %s; the game's last lines:\n  %s"
                      % (WAIT_SECONDS, what, "\n  ".join(lines + self.console[-10:]) or "(none)"))

    def touch(self, kind, point=None):
        points = [{"x": point["x"], "y": point["y"], "id": 1}] if point else []
        self.call("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})


def state(tools):
    return json.loads(tools.evaluate("JSON.stringify(window.glimmet.state())"))


def wait_for_level(tools):
    tools.wait_for("window.glimmet && glimmet.firstFrameMs !== null", "the first frame")
    tools.wait_for("window.glimmet.state().running", "the first level")
    return state(tools)


def transfer_size(page):
    total = 0
    for name in sorted(os.listdir(page)):
        with open(os.path.join(page, name), "rb") as file:
            total += len(gzip.compress(file.read(), compresslevel=9))
    return total


def serve(page):
    handler = functools.partial(QuietHandler, directory=page)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, format, *args):
        pass


def play(tools, url, screenshot):
    checks = []

    def check(condition, what):
        if not condition:
            raise Failure(what)
        checks.append(what)

    tools.call("Page.navigate", {"url": url})
    first = wait_for_level(tools)
    first_frame_ms = tools.evaluate("glimmet.firstFrameMs")
    check(first["level"] >= 1 and first["points"]["spawner"], "the first level is up, the spawner button on screen")

    shot = tools.call("Page.captureScreenshot", {"format": "png"})["data"]
    os.makedirs(os.path.dirname(os.path.abspath(screenshot)), exist_ok=True)
    with open(screenshot, "wb") as file:
        file.write(base64.b64decode(shot))

    bought = first["spawnerCount"]
    tools.touch("touchStart", first["points"]["spawner"])
    tools.touch("touchEnd")
    tools.wait_for("glimmet.state().spawnerCount > %d" % bought, "the tap on the spawner button to buy")
    after = state(tools)
    check(after["spawnerCount"] == bought + 1, "a tap on the spawner button buys one character")

    grid = after["grid"]
    standing = [slot for slot, value in grid.items() if value["level"] is not None and not value["lane"]]
    lanes = [slot for slot, value in grid.items() if value["level"] is None and value["lane"] and not value["locked"]]
    check(standing and lanes, "the bought character stands on the grid and a lane slot is free")
    source, lane = standing[0], lanes[0]
    pick, drop = after["points"]["picks"][source], after["points"]["slots"][lane]
    tools.touch("touchStart", pick)
    steps = 6
    for step in range(1, steps + 1):
        t = step / steps
        tools.touch("touchMove", {"x": pick["x"] + (drop["x"] - pick["x"]) * t,
                                  "y": pick["y"] + (drop["y"] - pick["y"]) * t})
        time.sleep(0.05)  # a few frames for the held character to follow, as a finger moves
    tools.touch("touchEnd")
    tools.wait_for("glimmet.state().grid[%s].level !== null" % json.dumps(lane), "the drag to land on lane slot " + lane)
    moved = state(tools)
    check(moved["grid"][source]["level"] is None, "the drag moves the character from slot %s to lane slot %s"
          % (source, lane))

    # The write-behind commits within a second; the page then copies the folder to the browser's storage.
    written = tools.evaluate("glimmet.savesWritten")
    tools.wait_for("glimmet.savesWritten > %d && !glimmet.saving()" % written, "the saves to reach the browser's storage")
    check(tools.evaluate("glimmet.saveErrors") == 0, "the saves reach the browser's storage without an error")

    # Another tab in front hides the page: the game pauses and writes the player's values through.
    written = tools.evaluate("glimmet.savesWritten")
    other = tools.call("Target.createTarget", {"url": "about:blank"}, session=False)["targetId"]
    tools.wait_for("document.hidden", "the page to be hidden behind another tab")
    tools.wait_for("glimmet.state().paused", "the hidden page to pause the game")
    tools.wait_for("glimmet.savesWritten > %d && !glimmet.saving()" % written,
                   "the hidden page's saves to reach the browser's storage")
    check(True, "a hidden page pauses the game and writes its saves")
    tools.call("Target.closeTarget", {"targetId": other}, session=False)
    tools.wait_for("!document.hidden && !glimmet.state().paused", "the page shown again to play on")
    check(True, "the page shown again plays on")

    tools.call("Page.reload", {"ignoreCache": False})
    time.sleep(0.2)
    again = wait_for_level(tools)
    check(again["spawnerCount"] == moved["spawnerCount"], "a reload keeps the purchase (spawner count %d)"
          % moved["spawnerCount"])
    check(again["grid"][lane]["level"] == moved["grid"][lane]["level"],
          "a reload keeps the character on lane slot " + lane)
    return checks, first_frame_ms


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--page", required=True, help="the built page's folder (build/web/page)")
    parser.add_argument("--screenshot", default=None, help="where the phone-sized screenshot goes")
    parser.add_argument("--chromium", default=None, help="the browser (default: chromium on PATH)")
    options = parser.parse_args()

    page = os.path.abspath(options.page)
    if not os.path.isfile(os.path.join(page, "index.html")):
        print("web: the page is not built in %s (run scripts/web --build)" % page, file=sys.stderr)
        return 2
    chromium = options.chromium or shutil.which("chromium") or shutil.which("chromium-browser")
    if not chromium:
        print("web: skipped: chromium is not installed (scripts/setup --web installs it), so the page was not tried")
        return 0
    screenshot = options.screenshot or os.path.join(os.path.dirname(page), "test", "web.png")

    server = serve(page)
    url = "http://127.0.0.1:%d/index.html" % server.server_address[1]
    profile = tempfile.mkdtemp(prefix="glimmet-web-")
    tools = DevTools(chromium, profile)
    try:
        tools.open_tab()
        checks, first_frame_ms = play(tools, url, screenshot)
    except Failure as failure:
        print("web: FAILED: %s" % failure)
        print("web: 0 passed, 1 failed")
        return 1
    finally:
        tools.close()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)

    for line in checks:
        print("web: ok: " + line)
    print("web: transfer %.2f MB gzipped; first frame %.0f ms after the page started (headless Chromium, phone "
          "size %dx%d); screenshot %s" % (transfer_size(page) / 1e6, first_frame_ms, PHONE["width"], PHONE["height"],
                                          os.path.relpath(screenshot)))
    print("web: %d passed, 0 failed" % len(checks))
    return 0


if __name__ == "__main__":
    sys.exit(main())
