"""A headless Chromium driven through chromedriver's WebDriver protocol (plain HTTP and JSON),
for the browser test and the benchmarks: only Debian's chromium and chromium-driver and Python's
standard library are needed.

    with Browser(width=390, height=844, scale=3, touch=True) as b:
        b.open(url); b.script('return 1 + 1'); b.tap(x, y); png = b.screenshot()

Taps are real input: WebDriver actions, which chromedriver turns into the browser's own touch or
mouse events (trusted, so they count as the user's gesture that lets sound start).
"""
import base64
import json
import os
import shutil
import socket
import struct
import subprocess
import tempfile
import time
import urllib.error
import urllib.request
import zlib

CHROMIUM = os.environ.get('VENTAGE_CHROMIUM', '/usr/bin/chromium')
CHROMEDRIVER = os.environ.get('VENTAGE_CHROMEDRIVER', shutil.which('chromedriver') or '/usr/bin/chromedriver')


def available():
    return os.access(CHROMIUM, os.X_OK) and os.access(CHROMEDRIVER, os.X_OK)


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


class BrowserError(RuntimeError):
    pass


class Browser:
    def __init__(self, width=390, height=844, scale=1.0, touch=False, extra_args=()):
        self.width, self.height, self.scale, self.touch = width, height, scale, touch
        self.extra_args = list(extra_args)
        self.profile = tempfile.mkdtemp(prefix='ventage-chromium-')
        self.port = free_port()
        self.driver = None
        self.session = None

    # Session ---------------------------------------------------------------------------------
    def __enter__(self):
        self.driver = subprocess.Popen([CHROMEDRIVER, f'--port={self.port}'], stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        deadline = time.time() + 20
        while True:
            try:
                self._call('GET', '/status')
                break
            except (urllib.error.URLError, ConnectionError):
                if time.time() > deadline:
                    raise BrowserError('chromedriver did not start')
                time.sleep(0.1)
        args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader',
                f'--user-data-dir={self.profile}', f'--window-size={self.width},{self.height}'] + self.extra_args
        if os.geteuid() == 0:
            args.append('--no-sandbox')  # Chromium's sandbox refuses to run as root
        options = {'binary': CHROMIUM, 'args': args}
        options['mobileEmulation'] = {'deviceMetrics': {'width': self.width, 'height': self.height,
                                                        'pixelRatio': self.scale, 'touch': self.touch}}
        caps = {'capabilities': {'alwaysMatch': {'browserName': 'chrome', 'goog:chromeOptions': options,
                                                 'goog:loggingPrefs': {'browser': 'ALL'}}}}
        self.session = self._call('POST', '/session', caps)['sessionId']
        return self

    def __exit__(self, *exc):
        try:
            if self.session:
                self._call('DELETE', f'/session/{self.session}')
        except Exception:
            pass
        if self.driver:
            self.driver.terminate()
            try:
                self.driver.wait(10)
            except subprocess.TimeoutExpired:
                self.driver.kill()
        shutil.rmtree(self.profile, ignore_errors=True)

    def _call(self, method, path, body=None):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(f'http://127.0.0.1:{self.port}{path}', data=data, method=method,
                                         headers={'Content-Type': 'application/json'})
        try:
            with urllib.request.urlopen(request, timeout=120) as response:
                return json.loads(response.read() or b'{}').get('value')
        except urllib.error.HTTPError as e:
            detail = json.loads(e.read() or b'{}').get('value', {})
            raise BrowserError(f'{method} {path}: {detail.get("error")}: {detail.get("message", "")[:400]}') from None

    def _s(self, path, body=None, method='POST'):
        return self._call(method, f'/session/{self.session}{path}', body)

    # Page ------------------------------------------------------------------------------------
    def open(self, url):
        self._s('/url', {'url': url})

    def reload(self):
        self._s('/refresh', {})

    def script(self, source, *args):
        return self._s('/execute/sync', {'script': source, 'args': list(args)})

    def wait_for(self, source, timeout=60, interval=0.1, what='the page'):
        """Runs `source` (a function body returning a value) until it returns something true."""
        deadline = time.time() + timeout
        while True:
            try:
                value = self.script(source)
            except BrowserError as e:  # the page is between states (loading, starting)
                if 'javascript error' not in str(e):
                    raise
                value = None
            if value:
                return value
            if time.time() > deadline:
                raise BrowserError(f'timed out waiting for {what}')
            time.sleep(interval)

    def windows(self):
        return self._s('/window/handles', method='GET')

    def switch_to(self, handle):
        self._s('/window', {'handle': handle})

    def url(self):
        return self._s('/url', method='GET')

    def cdp(self, command, params=None):
        return self._s('/goog/cdp/execute', {'cmd': command, 'params': params or {}})

    def console(self):
        return self._s('/se/log', {'type': 'browser'}) or []

    # Input -----------------------------------------------------------------------------------
    def tap(self, x, y, hold_ms=80):
        """A press, held for hold_ms, and its release at CSS pixel (x, y) of the viewport, in one
        action (chromedriver ends a touch when its action ends)."""
        kind = 'touch' if self.touch else 'mouse'
        self._s('/actions', {'actions': [{'type': 'pointer', 'id': 'finger' if self.touch else 'mouse',
                                          'parameters': {'pointerType': kind}, 'actions': [
                                              {'type': 'pointerMove', 'duration': 0, 'x': int(round(x)), 'y': int(round(y))},
                                              {'type': 'pointerDown', 'button': 0},
                                              {'type': 'pause', 'duration': hold_ms},
                                              {'type': 'pointerUp', 'button': 0}]}]})
        self._s('/actions', method='DELETE')

    def key(self, value):
        """A key pressed and released (WebDriver's key values: '\ue00c' is Escape)."""
        self._s('/actions', {'actions': [{'type': 'key', 'id': 'keys', 'actions': [
            {'type': 'keyDown', 'value': value}, {'type': 'keyUp', 'value': value}]}]})
        self._s('/actions', method='DELETE')

    def click_element(self, css):
        element = self._s('/element', {'using': 'css selector', 'value': css})
        element_id = list(element.values())[0]
        self._s(f'/element/{element_id}/click', {})

    # Pixels ----------------------------------------------------------------------------------
    def screenshot(self):
        """The viewport as a PNG (device pixels)."""
        return base64.b64decode(self._s('/screenshot', method='GET'))

    def set_viewport(self, width, height, scale=None, mobile=None):
        self.cdp('Emulation.setDeviceMetricsOverride', {
            'width': width, 'height': height, 'deviceScaleFactor': scale or self.scale,
            'mobile': self.touch if mobile is None else mobile})


def decode_png(data):
    """(width, height, rows of (r, g, b) tuples) of an 8-bit RGB or RGBA PNG without interlace."""
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('not a PNG')
    pos, chunks, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            chunks.append(body)
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError('only 8-bit RGB / RGBA PNGs without interlace are read')
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(b''.join(chunks))
    stride = width * channels
    rows, previous, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[i:i + 3]) for i in range(0, stride, channels)])
        previous = line
    return width, height, rows
