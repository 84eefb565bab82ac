#!/usr/bin/env python3
"""The page's median frame time in headless Chromium beside the desktop program's, measured
in one run at the same size over the same frames, with what the page transfers and how long
it takes from loading to its first frame.

Run from build/assets under an X server (the desktop program needs one):
  frame_time.py --page build/web --desktop build/orrery [--frames 500] [--size 1280x720]

The page is timed twice: on SwiftShader, the software WebGL the tests run on
(--disable-gpu), and through ANGLE on the X server's GL (Mesa's llvmpipe under Xvfb, the
rasteriser the desktop program draws with). The page's frame time is one frame's drawing, from stepping the scene to a one-pixel read
that waits for the drawing to end, with the frames back to back (?unpaced); the desktop's is
its --benchmark, also back to back.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
import browser  # noqa: E402

PAGE_FILES = ("index.html", "favicon.svg", "orrery.js", "orrery.wasm", "orrery.data", "orvel.mp3")


def desktop_median(program, size, frames):
    with tempfile.TemporaryDirectory() as folder:
        report = os.path.join(folder, "frames.json")
        subprocess.run([program, "--size", size, "--benchmark", str(frames), "--benchmark-json", report],
                       check=True, timeout=3600, stdout=subprocess.DEVNULL)
        with open(report) as data:
            return json.load(data)["median_ms"]


# Chromium's GPU process drawing WebGL through ANGLE on the X server's GL instead of
# SwiftShader.
ON_XSERVER_GL = ["--use-gl=angle", "--use-angle=gl", "--ignore-gpu-blocklist"]


def page_run(folder, size, frames, on_xserver_gl=False):
    flags = browser.CHROMIUM_FLAGS
    if on_xserver_gl:
        browser.CHROMIUM_FLAGS = [f for f in flags if f not in ("--disable-gpu", "--enable-unsafe-swiftshader")]
    try:
        return page_timing(folder, size, frames, ON_XSERVER_GL if on_xserver_gl else [])
    finally:
        browser.CHROMIUM_FLAGS = flags


def page_timing(folder, size, frames, extra_flags):
    with browser.served(folder) as base, browser.chromium(extra_flags) as driver:
        driver.get(base + "?size=%s&frames=%d&unpaced" % (size, frames))
        browser.wait_for(driver, "return window.orrery && window.orrery.stopped;", 3600, "the last frame")
        times = driver.execute_script("return window.orrery.frameTimes;")
        first = driver.execute_script("return window.orrery.firstFrameAt;")
        errors = browser.console_errors(driver)
    return statistics.median(times), first, errors


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--desktop", required=True)
    parser.add_argument("--frames", type=int, default=500)
    parser.add_argument("--size", default="1280x720")
    args = parser.parse_args()

    sizes = {name: os.path.getsize(os.path.join(args.page, name)) for name in PAGE_FILES}
    started = time.time()
    page, first, errors = page_run(args.page, args.size, args.frames)
    desktop = desktop_median(args.desktop, args.size, args.frames)
    on_gl, on_gl_first, on_gl_errors = page_run(args.page, args.size, args.frames, on_xserver_gl=True)
    print("bench-web: %d frames at %s, measured in one run (%.0f s)" % (args.frames, args.size, time.time() - started))
    print("  page (headless Chromium, WebGL 2 on SwiftShader)  median %8.2f ms" % page)
    print("  desktop (orrery --benchmark, Mesa under Xvfb)     median %8.2f ms" % desktop)
    print("  page (headless Chromium, ANGLE on Mesa under Xvfb) median %8.2f ms" % on_gl)
    print("  page / desktop                                    %8.2f   goal <= 2 (SwiftShader)" % (page / desktop))
    print("  page / desktop                                    %8.2f   goal <= 2 (ANGLE on Mesa)" % (on_gl / desktop))
    print("  from load to the first frame                      %8.0f ms  goal <= 3000 (%.0f ms on Mesa)" % (first, on_gl_first))
    print("  what the page transfers                           %8.2f MB  goal <= 10 (%s)" % (
        sum(sizes.values()) / 1e6, ", ".join("%s %.2f" % (n, s / 1e6) for n, s in sizes.items())))
    print("  console errors                                    %8d     goal 0 (%d on Mesa)" % (len(errors), len(on_gl_errors)))
    for error in errors + on_gl_errors:
        print("    " + error["message"])


if __name__ == "__main__":
    main()
