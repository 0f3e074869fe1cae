#!/usr/bin/env python3
"""The browser edition in a real browser: headless Chromium opens the page that scripts/web
built, as a phone (390 x 844 CSS pixels, device scale 3, touch) and as a desktop (mouse).

    tests/web/browser_test.py [--build build-web] [--shots DIR]

Checks, through the browser's own input events and the pixels it shows:
  - the main screen is drawn (not a blank canvas) in both editions (?3d);
  - a tap on the note step changes the note's name; Help opens its packaged page in a new tab; a tap on a piano key starts its sound
    (the audio context runs, a mixer channel plays, the context's clock moves);
  - Escape quits the program, and the page offers to start it again;
  - the language is the browser's, or the address's (?language=NAME);
  - the canvas follows a rotation of the phone (the engine's screen turns landscape);
  - a setting changed by a tap (the course list opened: its badge goes) and the usage events are
    kept over a reload;
  - storage refused: the app runs, says so once, and keeps the setting for the visit;
  - a failed data download shows the error and a retry that then starts the app;
  - a browser without WebGL or without WebAssembly gets a page saying what is needed.
Screenshots of each edition at both sizes go to --shots (default /tmp/ventage-web-shots).
Exit status 0 when every check passes, 1 otherwise; 77 (skipped) without Chromium.
"""
import argparse
import os
import sys
import time
import traceback

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools', 'web'))
import browser  # noqa: E402
import serve  # noqa: E402

PHONE = dict(width=390, height=844, scale=3, touch=True)
DESKTOP = dict(width=1280, height=800, scale=1, touch=False)
# The usage events' SQLite files in the data folder, in bytes.
EVENT_BYTES = ("return Module.FS.readdir('/ventage-data').filter(n => n.startsWith('events.db'))"
               ".reduce((sum, n) => sum + Module.FS.stat('/ventage-data/' + n).size, 0);")
STATE = 'const s = window.Module && Module.ventage && Module.ventage.state(); return s;'


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def main_screen(b, after_presented=1, timeout=60):
    """Waits until the main scene is drawn (a frame after the one that started it)."""
    return b.wait_for(STATE[:-1] + f" && s.scenes.includes('MainScene') && s.presented > {after_presented} && s;",
                      timeout=timeout, what='the main screen')


def settle(b, timeout=10):
    """Waits until the loop sleeps (what the last input caused is drawn) and returns the state."""
    return b.wait_for(STATE[:-1] + ' && s.idle && s;', timeout=timeout, what='the loop to go idle')


def rect(b, name):
    r = b.script('return Module.ventage.rect(arguments[0]);', name)
    check(r, f'no active object is named {name}')
    return r


def centre(r, fy=0.5):
    return r['x'] + r['width'] / 2, r['y'] + r['height'] * fy


def pixels(b):
    return browser.decode_png(b.screenshot())


def region(shot, r, scale):
    _, _, rows = shot
    x0, y0 = int(r['x'] * scale), int(r['y'] * scale)
    x1, y1 = int((r['x'] + r['width']) * scale), int((r['y'] + r['height']) * scale)
    return [row[x0:x1] for row in rows[y0:y1]]


def distinct_colours(shot, step=7):
    _, _, rows = shot
    return len({px for row in rows[::step] for px in row[::step]})


def not_blank(shot, what):
    colours = distinct_colours(shot)
    check(colours > 20, f'{what}: the screenshot is blank ({colours} colours)')


def save(b, shots, name):
    path = os.path.join(shots, name)
    with open(path, 'wb') as f:
        f.write(b.screenshot())
    return path


def test_phone(url, shots):
    """The main screen, the note step, a piano key's sound, rotation, a kept setting."""
    with browser.Browser(**PHONE) as b:
        b.open(url)
        main_screen(b)
        settle(b)
        shot = pixels(b)
        not_blank(shot, 'phone, main screen')
        save(b, shots, 'phone-2d.png')

        name = rect(b, 'txtCurrentNote')
        before = region(shot, name, PHONE['scale'])
        b.tap(*centre(rect(b, 'btnUp')))
        settle(b)
        after = region(pixels(b), name, PHONE['scale'])
        check(before != after, 'a tap on the note step did not change the note name')

        b.tap(*centre(rect(b, 'btnPiano')))
        settle(b)
        save(b, shots, 'phone-2d-piano.png')
        # The white key at the middle of the keyboard, low (below the black keys), held: its note
        # sounds until the finger lifts. The taps before unlocked the browser's audio.
        heard = b.script(STATE)['soundFrames']
        b.tap(*centre(rect(b, 'Keyboard'), 0.85), hold_ms=600)
        audio = b.script('return Module.ventage.audio();')
        check(audio and audio['state'] == 'running', f'the sound was not unlocked by the taps: {audio}')
        check(b.script(STATE)['soundFrames'] > heard + 4410, 'the piano key did not sound (nothing left the mixer)')

        # Turned to landscape: the canvas and the engine's screen follow.
        b.set_viewport(PHONE['height'], PHONE['width'])
        b.wait_for(STATE[:-1] + ' && s.screen[0] > s.screen[1] && s;', timeout=10, what='the landscape screen')
        settle(b)
        not_blank(pixels(b), 'phone, landscape')
        save(b, shots, 'phone-2d-landscape.png')
        b.set_viewport(PHONE['width'], PHONE['height'])
        b.wait_for(STATE[:-1] + ' && s.screen[0] < s.screen[1] && s;', timeout=10, what='the portrait screen')
        settle(b)

        # A setting: opening the course list hides its badge for good.
        check(b.script("return !!Module.ventage.rect('Badge');"), 'the course badge is not shown at first')
        b.tap(*centre(rect(b, 'btnCourses')))
        settle(b)
        check(not b.script("return !!Module.ventage.rect('Badge');"), 'opening the courses did not hide the badge')
        time.sleep(0.5)  # the write to IndexedDB follows the loop going idle
        events = b.script(EVENT_BYTES)
        check(events > 0, 'no usage events were stored')
        b.reload()
        main_screen(b)
        check(b.script(EVENT_BYTES) >= events, 'the stored usage events did not survive the reload')
        settings = b.script("return new TextDecoder().decode(Module.FS.readFile('/ventage-data/settings.json'));")
        check('activateButtonClicked' in settings, f'the setting was not kept over the reload: {settings}')
        check(not b.script("return !!Module.ventage.rect('Badge');"), 'the badge is back after the reload')


def test_editions_on_desktop(url, shots):
    with browser.Browser(**DESKTOP) as b:
        b.open(url)
        main_screen(b)
        settle(b)
        not_blank(pixels(b), 'desktop, main screen')
        save(b, shots, 'desktop-2d.png')
        b.tap(*centre(rect(b, 'btnUp')))  # the mouse takes the same road
        settle(b)
        # Help is a packaged page: it opens in a new tab, from the resources served beside.
        app = b.windows()
        b.tap(*centre(rect(b, 'btnHelp')))
        deadline = time.time() + 10
        while len(b.windows()) == len(app) and time.time() < deadline:
            time.sleep(0.1)
        tabs = [h for h in b.windows() if h not in app]
        check(tabs, 'the help page did not open in a new tab')
        b.switch_to(tabs[0])
        check('/resources/Help/help_' in b.url(), f'the help page opened as {b.url()}')
        check(len(b.wait_for('return document.body && document.body.innerText;', timeout=10)) > 200,
              'the help page is empty')
        b.switch_to(app[0])
        # Escape quits; a page cannot close, so it offers to start again.
        b.key('\ue00c')
        text = b.wait_for("const r = document.getElementById('retry'); return !r.hidden && r.textContent;",
                          timeout=10, what='the page after quitting')
        check(text == 'Start again', f'after quitting the page offers {text!r}')
        b.open(url + '?3d')
        main_screen(b)
        settle(b)
        check(b.script("return !!Module.ventage.rect('3DInstrument');"), '?3d did not start the 3D edition')
        not_blank(pixels(b), 'desktop, 3D edition')
        save(b, shots, 'desktop-3d.png')
    with browser.Browser(**PHONE) as b:
        b.open(url + '?3d')
        main_screen(b)
        settle(b)
        not_blank(pixels(b), 'phone, 3D edition')
        save(b, shots, 'phone-3d.png')


def test_language_from_the_browser(url):
    with browser.Browser(**DESKTOP, extra_args=['--lang=de-DE', '--accept-lang=de-DE,de']) as b:
        b.open(url)
        state = main_screen(b)
        check(state['language'] == 'German', f"a German browser got {state['language']!r}")
        b.open(url + '?language=Russian')
        state = main_screen(b)
        check(state['language'] == 'Russian', f"?language=Russian got {state['language']!r}")


def test_storage_refused(url):
    with browser.Browser(**PHONE) as b:
        b.cdp('Page.addScriptToEvaluateOnNewDocument', {'source': (
            "Object.defineProperty(window, 'indexedDB', {get() { return {open() {"
            " throw new DOMException('refused for the test', 'SecurityError'); }}; }});")})
        b.open(url)
        main_screen(b)
        notice = b.script("const n = document.getElementById('notice'); return n.hidden ? '' : n.textContent;")
        check('storage' in notice, f'refused storage was not said: {notice!r}')
        b.tap(*centre(rect(b, 'btnCourses')))
        settle(b)
        check(not b.script("return !!Module.ventage.rect('Badge');"), 'without storage the setting did not take')
        shown = b.script("return document.querySelectorAll('#notice').length;")
        check(shown == 1, 'the notice was shown more than once')


def test_failed_download(root):
    server = serve.start(root, fail_data=1)
    try:
        with browser.Browser(**DESKTOP) as b:
            b.open(f'http://127.0.0.1:{server.server_port}/ventage.html')
            text = b.wait_for("const r = document.getElementById('retry'); return !r.hidden &&"
                              " document.getElementById('status-text').textContent;", timeout=20,
                              what='the download error')
            check('could not be downloaded' in text and '503' in text, f'unexpected download error: {text!r}')
            b.click_element('#retry')
            main_screen(b)
            check(b.script("return document.getElementById('status').hidden;"), 'the error stays over the app')
    finally:
        server.shutdown()


def test_without_webgl_or_webassembly(url):
    # Without WebGL: Chromium's switch; without WebAssembly: the page's global taken away first.
    for flag, script, lacking in (('--disable-3d-apis', None, 'no WebGL'),
                                  (None, 'delete window.WebAssembly;', 'no WebAssembly')):
        with browser.Browser(**DESKTOP, extra_args=[flag] if flag else []) as b:
            if script:
                b.cdp('Page.addScriptToEvaluateOnNewDocument', {'source': script})
            b.open(url)
            text = b.wait_for("const p = document.getElementById('unsupported'); return p && p.textContent;",
                              timeout=20, what=f'the page for browsers with {lacking}')
            check(lacking in text and 'needs a browser with WebAssembly and WebGL' in text,
                  f'the page does not say what is needed: {text!r}')


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument('--build', default=os.path.join(here, '..', '..', 'build-web'))
    parser.add_argument('--shots', default='/tmp/ventage-web-shots')
    args = parser.parse_args()
    if not browser.available():
        print('browser test: skipped, Chromium or chromedriver is not installed')
        return 77
    if not os.path.isfile(os.path.join(args.build, 'ventage.wasm')):
        print(f'browser test: {args.build} has no ventage.wasm; run scripts/web first')
        return 1
    os.makedirs(args.shots, exist_ok=True)
    server = serve.start(args.build)
    url = f'http://127.0.0.1:{server.server_port}/ventage.html'
    tests = [('phone: main screen, note step, piano sound, rotation, kept setting', lambda: test_phone(url, args.shots)),
             ('both editions on a desktop and a phone', lambda: test_editions_on_desktop(url, args.shots)),
             ('the language from the browser and from the address', lambda: test_language_from_the_browser(url)),
             ('storage refused', lambda: test_storage_refused(url)),
             ('failed data download and retry', lambda: test_failed_download(args.build)),
             ('a browser without WebGL or WebAssembly', lambda: test_without_webgl_or_webassembly(url))]
    failed = 0
    for name, run in tests:
        start = time.time()
        try:
            run()
            print(f'[ OK ] {name} ({time.time() - start:.1f} s)')
        except Exception as e:  # a failed check or a browser that misbehaved: report and go on
            failed += 1
            print(f'[FAIL] {name}: {e}')
            if not isinstance(e, Failure):
                traceback.print_exc()
    server.shutdown()
    print(f'browser test: {len(tests) - failed} of {len(tests)} passed; screenshots in {args.shots}')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
