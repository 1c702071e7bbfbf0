#!/usr/bin/env python3
"""The README's picture of the web page, docs/web-page.png, as the page draws it now: the page
in Debian's headless chromium at frame 9001, paused, with the palette view, the X-ray and the
palette timeline open and the information pinned.

    scripts/web_page_picture.py [PAGE [OUT]]

PAGE is the built page (default build-web/quentaribol.html, `make web`), OUT the picture
(default docs/web-page.png). It drives chromium through its DevTools protocol, as the page's
tests do (tests/web/devtools.py)."""
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
import devtools  # noqa: E402

FRAME = 9001


def main():
    page = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(ROOT, "build-web", "quentaribol.html"))
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "docs", "web-page.png")
    if not os.path.exists(page):
        print(f"{page} is missing: build it with `make web`", file=sys.stderr)
        return 1
    browser = devtools.Browser(width=1280, height=800)
    try:
        browser.open(f"file://{page}#frame={FRAME}&paused")
        browser.wait_for(f"quentaribol.frame() === {FRAME}")
        for key in ("x", "t", "p"):
            browser.key(key)
        # The X-ray's reading of the run comes in slices; the information pinned does not fade.
        browser.wait_for(f"quentaribol.xray().startsWith('X-ray of frame {FRAME}') &&"
                         " !quentaribol.xray().includes('describing')")
        browser.key("Tab", "Tab", 9)
        browser.evaluate("new Promise(resolve => requestAnimationFrame(() => "
                         "requestAnimationFrame(resolve)))")
        browser.screenshot(out)
    finally:
        browser.close()
    print(f"wrote {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
