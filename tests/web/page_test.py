#!/usr/bin/env python3
"""The page in headless Chromium: it loads with a clean console, draws the desktop's frames,
refuses malformed parameters, steers like the desktop and plays the music after a gesture.

Run from build/assets under an X server (the desktop program draws the reference frames):
  page_test.py --page build/web --desktop build/orrery
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import pictures  # noqa: E402

ARGS = None
REFERENCE_FRAMES = (1, 1150, 1714)
LEAST_PSNR_DB = 35.0
STOPPED = "return window.orrery && window.orrery.stopped;"


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls._server = browser.served(ARGS.page)
        cls.base = cls._server.__enter__()
        cls._browser = browser.chromium()
        cls.driver = cls._browser.__enter__()

    @classmethod
    def tearDownClass(cls):
        cls._browser.__exit__(None, None, None)
        cls._server.__exit__(None, None, None)

    def open(self, query):
        self.driver.get_log("browser")  # what earlier pages left
        self.driver.get(self.base + query)

    def assertConsoleClean(self):
        self.assertEqual(browser.console_errors(self.driver), [])

    def test_first_frame_loads_with_a_clean_console(self):
        self.open("?size=640x360&frames=1")
        browser.wait_for(self.driver, STOPPED, 120, "frame 1")
        self.assertEqual(self.driver.title, "orrery: frame 1")
        self.assertEqual(self.driver.execute_script("return window.orrery.messages;"), [])
        size = self.driver.execute_script(
            "const c = document.getElementById('canvas'); return [c.width, c.height];")
        self.assertEqual(size, [640, 360])
        self.assertConsoleClean()

    def stopped_canvas(self, query, frame):
        """The canvas of the page at query once it has stopped at frame, as PNG bytes."""
        self.open(query)
        browser.wait_for(self.driver, STOPPED, 300, "frame %d" % frame)
        self.assertEqual(self.driver.title, "orrery: frame %d" % frame)
        self.assertConsoleClean()
        return browser.canvas_png(self.driver)

    def test_frames_match_the_desktop_program(self):
        # Each frame from its own start, on both sides: a start frame shows what a run from
        # frame 1 shows there (the desktop's own tests and the next one show it).
        with tempfile.TemporaryDirectory() as folder:
            for frame in REFERENCE_FRAMES:
                desktop = os.path.join(folder, "f-%04d.png" % frame)
                subprocess.run([ARGS.desktop, "--size", "1280x720", "--start-frame", str(frame),
                                "--frames", str(frame), "--screenshot", desktop],
                               check=True, timeout=600)
                page = self.stopped_canvas("?size=1280x720&start=%d&frames=%d" % (frame, frame), frame)
                with open(os.path.join(folder, "page-%04d.png" % frame), "wb") as out:
                    out.write(page)
                db = pictures.psnr(pictures.rgb(page), pictures.rgb(desktop))
                print("frame %d: page against desktop %.2f dB" % (frame, db), file=sys.stderr)
                self.assertGreaterEqual(db, LEAST_PSNR_DB, "frame %d" % frame)

    def test_a_start_frame_shows_what_a_run_from_frame_1_shows_there(self):
        # By frame 40 the planets and the camera have moved; the page that starts there has
        # worked their motion out without drawing it.
        frame = 40
        run = self.stopped_canvas("?size=640x360&frames=%d&unpaced" % frame, frame)
        started = self.stopped_canvas("?size=640x360&start=%d&frames=%d" % (frame, frame), frame)
        self.assertEqual(pictures.psnr(pictures.rgb(started), pictures.rgb(run)), float("inf"))
        first = self.stopped_canvas("?size=640x360&frames=1", 1)
        self.assertLess(pictures.psnr(pictures.rgb(first), pictures.rgb(run)), 40.0)

    def test_malformed_parameters_are_reported(self):
        cases = [
            ("?size=640", "size=\"640\" is not WxH"),
            ("?size=0x100", "size=\"0x100\" is not WxH"),
            ("?size=640x360x2", "is not WxH"),
            ("?frames=-3", "frames=\"-3\" is not a frame number"),
            ("?frames=", "frames=\"\" is not a frame number"),
            ("?frames=2&frames=3", "frames is given twice"),
            ("?frames=3&start=4", "frames=3 ends before the first frame (start=4)"),
            ("?unpaced=yes", "unpaced takes no value"),
            ("?speed=2", "unknown parameter \"speed\""),
        ]
        for query, words in cases:
            with self.subTest(query=query):
                self.open(query)
                text = browser.wait_for(
                    self.driver, "return document.getElementById('message').textContent;", 60,
                    "the usage message")
                self.assertIn(words, text)
                self.assertIn("usage: ?size=WxH&frames=N&start=N&unpaced", text)
                time.sleep(0.5)
                self.assertEqual(self.driver.execute_script("return window.orrery.frame;"), 0)
                self.assertEqual(self.driver.title, "orrery")

    def test_keys_and_mouse_steer_the_camera(self):
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.keys import Keys
        self.open("?size=400x300&frames=2")
        browser.wait_for(self.driver, STOPPED, 120, "frame 2")
        distance = "return Module._OrreryCameraDistance();"
        self.assertEqual(self.driver.execute_script(distance), 200)
        canvas = self.driver.find_element("id", "canvas")
        ActionChains(self.driver).send_keys_to_element(canvas, Keys.ARROW_DOWN).perform()
        self.assertEqual(self.driver.execute_script(distance), 210)
        ActionChains(self.driver).send_keys_to_element(canvas, Keys.ARROW_UP, Keys.ARROW_UP).perform()
        self.assertEqual(self.driver.execute_script(distance), 190)
        # The left button's position sets the azimuth: -x / 200.
        ActionChains(self.driver).move_to_element_with_offset(canvas, -100, 0).click_and_hold() \
            .move_by_offset(20, 0).release().perform()
        azimuth = self.driver.execute_script("return Module._OrreryCameraAzimuth();")
        self.assertAlmostEqual(azimuth, -120 / 200.0, places=2)
        self.assertConsoleClean()

    def test_music_plays_after_a_click(self):
        self.open("?size=400x300&frames=1")
        browser.wait_for(self.driver, STOPPED, 120, "frame 1")
        self.assertTrue(self.driver.execute_script("return document.getElementById('music').paused;"))
        self.driver.find_element("id", "canvas").click()
        browser.wait_for(self.driver, "return document.getElementById('music').currentTime > 0.2;",
                         30, "the music to play")
        self.assertIn("on", self.driver.find_element("id", "sound").text)
        self.driver.find_element("id", "sound").click()
        self.assertTrue(self.driver.execute_script("return document.getElementById('music').muted;"))
        self.assertConsoleClean()


class NoWebGLTest(unittest.TestCase):
    def test_a_browser_without_webgl_is_told_so(self):
        with browser.served(ARGS.page) as base, browser.chromium(["--disable-webgl"]) as driver:
            driver.get(base + "?frames=1")
            text = browser.wait_for(
                driver, "return document.getElementById('message').textContent;", 60, "the message")
            self.assertIn("no WebGL 2", text)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--desktop", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
