#!/usr/bin/env python3
"""Budgets of the browser edition (bench/README.md, "The browser edition"):

    tools/web/bench.py [--build build-web] [--runs 5] [--desktop build-bench/bench/startup_bench]

- download: each file of the page as built and gzip-compressed (as tools/web/serve.py sends it);
- start: navigation to the first drawn main screen in headless Chromium (performance.now() of
  the first frame drawn after the main scene became active), phone size, fresh profile per run;
  beside it, in the same run, the desktop program's start-up (startup_bench's ProcessStartup,
  when that program is built);
- frames: the cost of a drawn frame in the browser (the loop's step, draw and present, measured
  in the page) over note steps on the phone, key presses with the piano shown, and note steps in
  the 3D edition;
- idle: frames run in 3 s with nothing happening (the loop sleeps: 0 expected).
"""
import argparse
import gzip
import json
import os
import shutil
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import serve  # noqa: E402

STATE = 'return window.Module && Module.ventage && Module.ventage.state();'
PHONE = dict(width=390, height=844, scale=3, touch=True)


def main_screen(b):
    return b.wait_for(STATE[:-1] + " && (s => s && s.scenes.includes('MainScene') && s.presented > 1 && s)"
                      "(Module.ventage.state());", timeout=90, what='the main screen')


def idle(b):
    return b.wait_for(STATE[:-1] + ' && (s => s && s.idle && s)(Module.ventage.state());', timeout=20, what='idle')


def centre(b, name, fy=0.5):
    r = b.script('return Module.ventage.rect(arguments[0]);', name)
    return r['x'] + r['width'] / 2, r['y'] + r['height'] * fy


def download(root):
    rows, total = [], 0
    for name in ('ventage.html', 'ventage.js', 'ventage.wasm', 'ventage.data'):
        with open(os.path.join(root, name), 'rb') as f:
            body = f.read()
        packed = len(gzip.compress(body, 6))
        rows.append((name, len(body), packed))
        if name.endswith(('.wasm', '.data')):
            total += packed
    return rows, total


def frame_cost(b, taps, name, fy=0.5):
    before = idle(b)
    for _ in range(taps):
        b.tap(*centre(b, name, fy))
        idle(b)
    after = b.script(STATE)
    drawn = after['presented'] - before['presented']
    return (after['drawnMs'] - before['drawnMs']) / max(drawn, 1), drawn


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.normpath(os.path.join(here, '..', '..'))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--build', default=os.path.join(root, 'build-web'))
    parser.add_argument('--runs', type=int, default=5)
    parser.add_argument('--desktop', default=os.path.join(root, 'build-bench', 'bench', 'startup_bench'))
    args = parser.parse_args()

    rows, total = download(args.build)
    print('download (bytes as built / gzip-compressed):')
    for name, raw, packed in rows:
        print(f'  {name:14s} {raw / 1e6:7.2f} MB  {packed / 1e6:6.2f} MB')
    print(f'  wasm + data compressed: {total / 1e6:.2f} MB (goal <= 12 MB)')

    server = serve.start(args.build)
    url = f'http://127.0.0.1:{server.server_port}/ventage.html'
    starts = []
    for _ in range(args.runs):
        with browser.Browser(**PHONE) as b:
            b.open(url)
            state = main_screen(b)
            timing = b.script('const t = performance.getEntriesByName("' + url.rsplit('/', 1)[0] +
                              '/ventage.data")[0]; return t ? t.responseEnd : -1;')
            starts.append((state['firstDrawOfScene'], timing))
    firsts = [s for s, _ in starts]
    print(f'start, navigation to the first drawn main screen, phone, {args.runs} runs: median '
          f'{statistics.median(firsts):.0f} ms (min {min(firsts):.0f}, max {max(firsts):.0f}), of which the '
          f'first scene shows for 2000 ms: {statistics.median(firsts) - 2000:.0f} ms of work; data downloaded at '
          f'{statistics.median([d for _, d in starts]):.0f} ms')

    if os.access(args.desktop, os.X_OK):
        command = [args.desktop, '--benchmark_filter=ProcessStartup', '--benchmark_format=json']
        if not os.environ.get('DISPLAY') and shutil.which('xvfb-run'):
            command = ['xvfb-run', '-a'] + command  # the window probe needs a display
        out = subprocess.run(command,
                             capture_output=True, text=True, env=dict(os.environ, SDL_AUDIODRIVER='dummy'))
        try:
            for bench in json.loads(out.stdout)['benchmarks']:
                print(f"desktop, same run: {bench['name']}: {bench['real_time']:.0f} {bench['time_unit']}"
                      + ''.join(f", {k} {v:.0f}" for k, v in bench.items() if k.endswith('_ms')))
        except (ValueError, KeyError):
            print('desktop: startup_bench gave no result:', out.stderr.strip()[-300:])
    else:
        print(f'desktop: {args.desktop} is not built (scripts/bench builds it); no desktop start-up beside')

    with browser.Browser(**PHONE) as b:
        b.open(url)
        main_screen(b)
        cost, drawn = frame_cost(b, 20, 'btnUp')
        print(f'frames, phone, note steps: {cost:.2f} ms per drawn frame ({drawn} frames)')
        b.tap(*centre(b, 'btnPiano'))
        cost, drawn = frame_cost(b, 20, 'Keyboard', 0.85)  # the white key in the middle
        print(f'frames, phone, piano shown, key presses: {cost:.2f} ms per drawn frame ({drawn} frames)')
        before = idle(b)['frames']
        time.sleep(3)
        print(f'idle: {b.script(STATE)["frames"] - before} frames run in 3 s with nothing happening')
        b.open(url + '?3d')
        main_screen(b)
        cost, drawn = frame_cost(b, 20, 'btnUp')
        print(f'frames, phone, 3D edition, note steps (hands move): {cost:.2f} ms per drawn frame ({drawn} frames)')
    server.shutdown()
    return 0


if __name__ == '__main__':
    sys.exit(main())
