"""Headless Chromium driven by Selenium, serving the built page from a local server.

Shared by the page's tests (tests/web/page_test.py) and its benchmark (bench/web/).
"""
import base64
import contextlib
import functools
import http.server
import shutil
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

CHROMIUM_FLAGS = [
    "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    # Sound with no sound card, and no throttling of a page nobody looks at.
    "--autoplay-policy=user-gesture-required", "--disable-background-timer-throttling",
    "--disable-renderer-backgrounding", "--disable-backgrounding-occluded-windows",
    "--window-size=1400,900",
    # WebGL on SwiftShader without the warning that it is a fallback.
    "--enable-unsafe-swiftshader",
]


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript",
                             ".svg": "image/svg+xml", ".mp3": "audio/mpeg"})

    def log_message(self, *args):
        pass


@contextlib.contextmanager
def served(folder):
    """The folder on a free localhost port; yields the base address."""
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(QuietHandler, directory=folder))
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield "http://127.0.0.1:%d/" % server.server_address[1]
    finally:
        server.shutdown()
        server.server_close()


@contextlib.contextmanager
def chromium(extra_flags=()):
    """A headless Chromium with a new, empty profile, its console kept for reading."""
    profile = tempfile.mkdtemp(prefix="orrery-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in CHROMIUM_FLAGS + list(extra_flags) + ["--user-data-dir=" + profile]:
        options.add_argument(flag)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    try:
        yield driver
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


def wait_for(driver, script, timeout, what):
    """Polls a script until it returns something true; returns that."""
    end = time.time() + timeout
    while time.time() < end:
        value = driver.execute_script(script)
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError("timed out after %d s waiting for %s" % (timeout, what))


def console_errors(driver):
    return [entry for entry in driver.get_log("browser") if entry["level"] == "SEVERE"]


def canvas_png(driver):
    """The canvas's drawing buffer as PNG bytes."""
    return data_url_png(driver.execute_script(
        "return document.getElementById('canvas').toDataURL('image/png');"))


def data_url_png(url):
    return base64.b64decode(url.split(",", 1)[1])
