"""A small client of Chromium's DevTools protocol: starts Debian's headless chromium on a page
and drives it over one WebSocket, through python3-websocket.

Every call has a deadline (BrowserError when it passes), so a page that does not answer fails a
wait, not the whole test run. The browser keeps its files in a temporary folder of its own, is
closed through the protocol so that it cleans up after itself, and the folder is removed after
it."""

import base64
import json
import os
import re
import shutil
import subprocess
import tempfile
import time

import websocket


class BrowserError(Exception):
    pass


class CallTimeout(BrowserError):
    """A call the browser did not answer within its deadline."""


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


# The longest any one step of a test may take before it counts as hung, in seconds.
PATIENCE = 300


class Browser:
    """One headless chromium with one page. Console messages and exceptions of the page are kept
    in self.console as (level, text)."""

    # How long a call may take unless it says otherwise, in seconds: a bound on a page that has
    # stopped answering, never a timing (two starved processors make a clip take minutes).
    CALL_SECONDS = PATIENCE

    def __init__(self, width=960, height=600, scale=1):
        # Chromium's own temporary files (org.chromium.Chromium.*) and its profile.
        self.home = tempfile.mkdtemp(prefix="qb-chromium-")
        self.tmpdir = os.path.join(self.home, "tmp")
        self.profile = os.path.join(self.home, "profile")
        os.mkdir(self.tmpdir)
        args = [
            find_chromium(),
            "--headless=new",
            "--remote-debugging-port=0",
            f"--user-data-dir={self.profile}",
            "--no-first-run",
            "--no-default-browser-check",
            "--disable-gpu",
            "--disable-extensions",
            "--disable-background-networking",
            "--mute-audio",
            "--allow-file-access-from-files",
            f"--window-size={width},{height}",
            f"--force-device-scale-factor={scale}",
            "about:blank",
        ]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        self.ws = self.browser_url = None
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                        text=True, env=dict(os.environ, TMPDIR=self.tmpdir))
        browser_url = None
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            line = self.process.stderr.readline()
            if not line:
                break
            m = re.search(r"DevTools listening on (ws://\S+)", line)
            if m:
                browser_url = m.group(1)
                break
        if browser_url is None:
            self.close()
            raise BrowserError("chromium did not start its DevTools server")
        self.browser_url = browser_url
        port = re.search(r":(\d+)/", browser_url).group(1)
        # The page target of about:blank.
        import urllib.request

        targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list"))
        page = next(t for t in targets if t["type"] == "page")
        self.ws = websocket.create_connection(page["webSocketDebuggerUrl"],
                                              timeout=self.CALL_SECONDS, suppress_origin=True)
        self.next_id = 1
        self.console = []
        self.events = []
        self.call("Runtime.enable")
        self.call("Page.enable")
        self.resize(width, height, scale)

    def resize(self, width, height, scale=1):
        """The page's size in CSS pixels and its device pixel ratio."""
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=scale, mobile=False)

    def _handle_event(self, message):
        method = message.get("method")
        params = message.get("params", {})
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params["args"])
            self.console.append((params["type"], text))
        elif method == "Runtime.exceptionThrown":
            details = params["exceptionDetails"]
            text = details.get("exception", {}).get("description", details.get("text", ""))
            self.console.append(("exception", text))
        else:
            self.events.append(message)

    def call(self, method, within=None, **params):
        """The result of a method of the protocol, answered within `within` seconds."""
        deadline = time.monotonic() + (self.CALL_SECONDS if within is None else within)
        request_id = self.next_id
        self.next_id += 1
        self.ws.send(json.dumps({"id": request_id, "method": method, "params": params}))
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise CallTimeout(f"{method}: no answer in time")
            self.ws.settimeout(left)
            try:
                message = json.loads(self.ws.recv())
            except websocket.WebSocketTimeoutException:
                raise CallTimeout(f"{method}: no answer in time") from None
            if message.get("id") == request_id:
                if "error" in message:
                    raise BrowserError(f"{method}: {message['error']}")
                return message.get("result", {})
            if "id" not in message:  # not the late answer of a call that timed out
                self._handle_event(message)

    def open(self, url):
        """Loads the page anew (a blank page in between, so that no state of the last one is
        left, even when only the fragment differs) and waits for its first frame."""
        self.events.clear()
        for step in ("about:blank", url):
            self.call("Page.navigate", url=step)
            # The page's address follows its player from its first frame on: only the part
            # before the fragment says which page this is.
            address = step.split("#")[0]
            self.wait_for(f"location.href.split('#')[0] === {json.dumps(address)}")
        self.wait_for("typeof window.quentaribol === 'object' && quentaribol.frame() > 0")

    def evaluate(self, expression, within=None):
        """The value of a JavaScript expression; a promise is awaited."""
        result = self.call("Runtime.evaluate", within=within, expression=expression,
                           awaitPromise=True, returnByValue=True)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise BrowserError(details.get("exception", {}).get("description", details["text"]))
        return result["result"].get("value")

    def wait_for(self, condition, timeout=PATIENCE):
        """Waits until a JavaScript expression holds; each look at it has what is left of the
        time, so a page that stops answering fails here."""
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise BrowserError(f"timed out waiting for {condition}")
            try:
                if self.evaluate(f"!!({condition})", within=left):
                    return
            except BrowserError:
                pass
            time.sleep(min(0.05, max(0, deadline - time.monotonic())))

    def key(self, key, code=None, key_code=0):
        for kind in ("keyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", type=kind, key=key, code=code or key,
                      windowsVirtualKeyCode=key_code)

    def pick_files(self, selector, paths):
        """Picks files in the file input at selector as a person does in the browser's dialog:
        the browser reads them from disk itself. The paths must be absolute; a relative one is
        a file the browser cannot read, whatever it holds."""
        assert all(os.path.isabs(p) for p in paths), paths
        root = self.call("DOM.getDocument")["root"]["nodeId"]
        node = self.call("DOM.querySelector", nodeId=root, selector=selector)["nodeId"]
        self.call("DOM.setFileInputFiles", files=list(paths), nodeId=node)

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def close(self):
        """Closes the browser as a user would (killed, it leaves its temporary files), then
        removes its folder."""
        try:
            if self.ws:
                self.ws.close()
            if self.browser_url and self.process.poll() is None:
                browser = websocket.create_connection(self.browser_url, timeout=10,
                                                      suppress_origin=True)
                try:
                    browser.send(json.dumps({"id": 1, "method": "Browser.close"}))
                    browser.recv()
                except (websocket.WebSocketException, OSError):
                    pass  # it closed the connection as it went
                finally:
                    browser.close()
                self.process.wait(30)
        except (websocket.WebSocketException, OSError, subprocess.TimeoutExpired):
            pass
        finally:
            if self.process.poll() is None:
                self.process.kill()
                self.process.wait()
            self.process.stderr.close()
            self.left_behind = sorted(os.listdir(self.tmpdir))
            shutil.rmtree(self.home, ignore_errors=True)
