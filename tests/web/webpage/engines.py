"""The three browser engines behind one small interface, which the page's checks use alone:
open a page, evaluate a script there, move, press and tap at page pixels, take a screenshot,
and list the requests the browser made, where the engine tells.

  Chromium  python3-selenium with chromium-driver, headless
  WebKit    python3-selenium with WebKitGTK's WebKitWebDriver and its MiniBrowser, on an Xvfb
  Firefox   puppeteer-core over WebDriver BiDi, from a small Node.js program (firefox_bridge.mjs)

Each engine starts as a context manager with a device pixel ratio and stops on leaving it. An
engine that cannot start here raises Unavailable with the reason."""

import base64
import json
import os
import shutil
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
# Completes a script's promise into the callback of WebDriver's asynchronous execution.
ASYNC_WRAPPER = """const done = arguments[arguments.length - 1];
Promise.resolve().then(() => (%s))
  .then((value) => done({ value: value === undefined ? null : value }),
        (error) => done({ error: String(error) }));"""


class Unavailable(Exception):
    """The engine cannot run here: a package or a program is missing."""


class ScriptFailed(Exception):
    pass


def as_root():
    return hasattr(os, "geteuid") and os.geteuid() == 0


def need(path, package):
    if not (os.path.exists(path) or shutil.which(path)):
        raise Unavailable(f"{path} is missing (Debian package {package})")
    return shutil.which(path) or path


class SeleniumEngine:
    """What Chromium's and WebKit's drivers share: W3C WebDriver through selenium."""

    name = None
    touch = True

    def __init__(self, ratio=1):
        self.ratio = ratio
        self.driver = None
        self.profile = None

    def __exit__(self, *exc):
        if self.driver is not None:
            self.driver.quit()
        if self.profile:
            shutil.rmtree(self.profile, ignore_errors=True)
        return False

    def open(self, url):
        self.driver.get(url)

    def evaluate(self, expression):
        """The value of a JavaScript expression, awaited if it is a promise."""
        result = self.driver.execute_async_script(ASYNC_WRAPPER % expression)
        if "error" in result:
            raise ScriptFailed(f"{expression[:60]}: {result['error']}")
        return result["value"]

    def _pointer(self, kind, x, y, press):
        from selenium.webdriver.common.actions.action_builder import ActionBuilder
        from selenium.webdriver.common.actions.pointer_input import PointerInput
        actions = ActionBuilder(self.driver, mouse=PointerInput(kind, kind))
        actions.pointer_action.move_to_location(int(x), int(y))
        if press:
            actions.pointer_action.pointer_down().pause(0.05).pointer_up()
        actions.perform()

    def move(self, x, y):
        from selenium.webdriver.common.actions import interaction
        self._pointer(interaction.POINTER_MOUSE, x, y, False)

    def press(self, x, y):
        from selenium.webdriver.common.actions import interaction
        self._pointer(interaction.POINTER_MOUSE, x, y, True)

    def tap(self, x, y):
        from selenium.webdriver.common.actions import interaction
        self._pointer(interaction.POINTER_TOUCH, x, y, True)

    def screenshot(self):
        return self.driver.get_screenshot_as_png()

    def requests(self):
        return None

    def console_errors(self):
        return None


class Chromium(SeleniumEngine):
    name = "chromium"

    def __enter__(self):
        binary = need("/usr/bin/chromium", "chromium")
        driver = need("/usr/bin/chromedriver", "chromium-driver")
        try:
            from selenium import webdriver
            from selenium.webdriver.chrome.service import Service
        except ImportError:
            raise Unavailable("selenium is missing (Debian package python3-selenium)")
        self.profile = tempfile.mkdtemp(prefix="kelvaro-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = binary
        # No connection anywhere but the page's: no background fetching, no updates, no sync.
        for argument in ("--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                         "--disable-background-networking", "--disable-component-update",
                         "--disable-sync", "--disable-default-apps", "--disable-extensions",
                         "--window-size=800,600", f"--user-data-dir={self.profile}",
                         f"--force-device-scale-factor={self.ratio}"):
            options.add_argument(argument)
        if as_root():
            options.add_argument("--no-sandbox")
        options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service(executable_path=driver), options=options)
        self.driver.set_script_timeout(30)
        return self

    def requests(self):
        urls = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                urls.append(message["params"]["request"]["url"])
        return urls

    def console_errors(self):
        return [entry["message"] for entry in self.driver.get_log("browser")
                if entry["level"] == "SEVERE"]

    def accessibility_tree(self):
        """Chromium's own accessibility tree of the page, as a screen reader is given it."""
        nodes = self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        return [{"role": node.get("role", {}).get("value", ""),
                 "name": node.get("name", {}).get("value", ""),
                 "ignored": node.get("ignored", False)} for node in nodes]


class WebKit(SeleniumEngine):
    """WebKitGTK's MiniBrowser under automation, on an Xvfb of its own; GDK_SCALE gives the
    device pixel ratio."""

    name = "webkit"

    def __init__(self, ratio=1, server=None):
        super().__init__(ratio)
        self.server = server

    def __enter__(self):
        driver = need("/usr/bin/WebKitWebDriver", "webkit2gtk-driver")
        browser = None
        for folder in ("/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu", "/usr/lib"):
            for version in ("webkit2gtk-4.1", "webkit2gtk-4.0", "webkitgtk-6.0"):
                candidate = os.path.join(folder, version, "MiniBrowser")
                if os.path.exists(candidate):
                    browser = browser or candidate
        if browser is None:
            raise Unavailable("WebKitGTK's MiniBrowser is missing (Debian package "
                              "webkit2gtk-driver brings it)")
        try:
            from selenium import webdriver
            from selenium.webdriver.webkitgtk.options import Options
        except ImportError:
            raise Unavailable("selenium is missing (Debian package python3-selenium)")
        options = Options()
        options.binary_location = browser
        options.add_argument("--automation")
        env = self.server.environment(platform=None)
        env["GDK_SCALE"] = str(self.ratio)
        env["GDK_BACKEND"] = "x11"
        # The web process's sandbox needs user namespaces, which a container may refuse.
        env["WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS"] = "1" if as_root() else ""
        saved = dict(os.environ)
        os.environ.clear()
        os.environ.update({k: v for k, v in env.items() if v != ""})
        try:
            self.driver = webdriver.WebKitGTK(executable_path=driver, options=options)
        finally:
            os.environ.clear()
            os.environ.update(saved)
        self.driver.set_script_timeout(30)
        self.driver.set_window_size(800 + 0, 700)
        return self


class Firefox:
    """Firefox ESR, headless, driven by puppeteer-core from the folder where the tests' npm
    packages were installed (node_modules), through the bridge program's JSON lines."""

    name = "firefox"
    touch = True

    def __init__(self, ratio=1, node_modules=None):
        self.ratio = ratio
        self.node_modules = node_modules and os.path.abspath(node_modules)
        self.process = None

    def __enter__(self):
        browser = need("/usr/bin/firefox-esr", "firefox-esr")
        node = need("node", "nodejs")
        if not self.node_modules or not os.path.isdir(
                os.path.join(self.node_modules, "puppeteer-core")):
            raise Unavailable("puppeteer-core is not installed (npm ci in a folder with the "
                              "tests' package.json, given as --node-modules)")
        env = dict(os.environ, NODE_PATH=self.node_modules)
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        self.process = subprocess.Popen(
            [node, os.path.join(HERE, "firefox_bridge.mjs"), browser, str(self.ratio),
             self.node_modules],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env, text=True)
        self._call("ready")
        return self

    def __exit__(self, *exc):
        if self.process is not None:
            try:
                self._call("quit")
            except Exception:
                pass
            try:
                self.process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        return False

    def _call(self, operation, **arguments):
        self.process.stdin.write(json.dumps({"op": operation, **arguments}) + "\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            if operation == "ready":
                raise Unavailable("the Firefox bridge ended as it started; its messages are above")
            raise ScriptFailed(f"{operation}: the Firefox bridge ended; its messages are above")
        answer = json.loads(line)
        if "error" in answer:
            if operation == "ready":
                raise Unavailable(f"Firefox did not start: {answer['error']}")
            raise ScriptFailed(f"{operation}: {answer['error']}")
        return answer.get("value")

    def open(self, url):
        self._call("open", url=url)

    def evaluate(self, expression):
        return self._call("evaluate", expression=expression)

    def move(self, x, y):
        self._call("move", x=x, y=y)

    def press(self, x, y):
        self._call("press", x=x, y=y)

    def tap(self, x, y):
        self._call("tap", x=x, y=y)

    def screenshot(self):
        return base64.b64decode(self._call("screenshot"))

    def requests(self):
        return self._call("requests")

    def console_errors(self):
        return self._call("console_errors")
