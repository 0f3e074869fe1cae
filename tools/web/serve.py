#!/usr/bin/env python3
"""Serves the browser edition (build-web/) on 127.0.0.1, compressed as a web server would.

    serve.py --root build-web [--port 8765] [--fail-data N]

.wasm, .data, .js and .html go out gzip-compressed when the browser accepts it (compressed once
and kept in memory), .wasm as application/wasm so the browser compiles it while it downloads.
--fail-data N answers the first N requests for the data file with 503 (the browser test's
failed download). Port 0 picks a free port; the chosen one is printed as "serving PORT".
"""
import argparse
import gzip
import http.server
import os
import sys
import threading

TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
         '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json'}


def make_handler(root, fail_data):
    cache = {}
    lock = threading.Lock()
    state = {'fail_data': fail_data}

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = 'HTTP/1.1'

        def log_message(self, fmt, *args):  # quiet: the test prints what matters
            pass

        def do_GET(self):
            name = self.path.split('?', 1)[0].lstrip('/') or 'ventage.html'
            path = os.path.realpath(os.path.join(root, name))
            if not path.startswith(os.path.realpath(root) + os.sep) or not os.path.isfile(path):
                return self.answer(404, b'not found', 'text/plain')
            if name.endswith('.data'):
                with lock:
                    failing = state['fail_data'] > 0
                    state['fail_data'] -= failing
                if failing:
                    return self.answer(503, b'unavailable', 'text/plain')
            ext = os.path.splitext(name)[1]
            with open(path, 'rb') as f:
                body = f.read()
            encoding = None
            if ext in ('.html', '.js', '.wasm', '.data') and 'gzip' in self.headers.get('Accept-Encoding', ''):
                key = (path, os.path.getmtime(path))
                with lock:
                    if key not in cache:
                        cache[key] = gzip.compress(body, 6)
                    body = cache[key]
                encoding = 'gzip'
            self.answer(200, body, TYPES.get(ext, 'application/octet-stream'), encoding)

        def answer(self, code, body, kind, encoding=None):
            self.send_response(code)
            self.send_header('Content-Type', kind)
            self.send_header('Content-Length', str(len(body)))
            self.send_header('Cache-Control', 'no-cache')
            if encoding:
                self.send_header('Content-Encoding', encoding)
            self.end_headers()
            self.wfile.write(body)

    return Handler


def start(root, port=0, fail_data=0):
    """A running server in a thread of its own (for the test); returns it, .server_port set."""
    server = http.server.ThreadingHTTPServer(('127.0.0.1', port), make_handler(root, fail_data))
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--root', required=True)
    parser.add_argument('--port', type=int, default=8765)
    parser.add_argument('--fail-data', type=int, default=0)
    args = parser.parse_args()
    server = http.server.ThreadingHTTPServer(('127.0.0.1', args.port), make_handler(args.root, args.fail_data))
    print('serving', server.server_port, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == '__main__':
    sys.exit(main())
