"""The server object: state, routing and a clean start and stop.

The test controls under /__test__/ (every session's token and secret, installer uploads, the update
answer) exist only when the service is started with test_routes, and then answer only requests that carry
the run's token in the X-Vorlix-Test-Token header: a custom header no web page can send to loopback
without a preflight the service never grants, and a value other local users do not know."""
import hmac
import ipaddress
import os
import secrets
import sys
import threading
from http.server import ThreadingHTTPServer

from . import api, cloudpage, collector, control, downloads, offer
from .config import Config
from .handler import Handler
from .storage import Storage
from .store import open_store


TEST_TOKEN_HEADER = "X-Vorlix-Test-Token"
TEST_TOKEN_FILE = "test.token"


def is_loopback(host):
    if host in ("localhost", ""):
        return host == "localhost"
    try:
        return ipaddress.ip_address(host).is_loopback
    except ValueError:
        return False


class Routes:
    def __init__(self, server):
        self.server = server

    def dispatch(self, h):
        path = h.path.partition("?")[0]
        if path.startswith("/__test__/") and self.server.test_routes:
            if not self.server.test_token_matches(h.headers.get(TEST_TOKEN_HEADER)):
                h.send_json(403, {"error": "the test controls need the run's %s header" % TEST_TOKEN_HEADER})
                return None
            return control.handle(h, path)
        if path in api.PATHS:
            return api.handle(h, path)
        if path == "/print":
            return collector.handle(h)
        if path.startswith(("/mkblk/", "/bput/", "/mkfile/")):
            return self.server.storage.handle(h, path)
        if path.startswith("/cdn/"):
            return self.server.storage.serve_object(h, path)
        if path.startswith("/download/"):
            return downloads.handle(h, path)
        if path in ("/cloud.html", "/"):
            return cloudpage.serve_page(h)
        if path in cloudpage.STATIC_PAGES:
            return cloudpage.serve_static(h, path)
        if path == "/cloud/api/v1.0/clips":
            return cloudpage.serve_clips(h)
        h.begin_record("unknown")
        h.send_envelope(404, "no such path: %s" % path, status=404)


class DevServiceServer(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, data_dir, host="127.0.0.1", port=0, out=None, log=None, test_routes=False, test_token=None,
                 signing_key=None, tls_port=None):
        self.data_dir = os.path.abspath(data_dir)
        self.test_routes = bool(test_routes)
        self.test_token = (test_token or secrets.token_hex(16)) if test_routes else None
        self.signing_key = signing_key
        self.store = open_store(self.data_dir)
        self.config = Config(self.store)
        self.out = out or sys.stdout
        self.log = log or sys.stderr
        self._out_lock = threading.Lock()
        self.stopping = threading.Event()
        super().__init__((host, port), Handler)
        self.base_url = "http://%s:%d" % (host, self.server_address[1])
        self.storage = Storage(self)
        self.routes = Routes(self)
        downloads.downloads_dir(self)
        if self.test_routes:
            path = os.path.join(self.data_dir, TEST_TOKEN_FILE)
            fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
            with os.fdopen(fd, "w") as f:
                f.write(self.test_token + "\n")
        # Installers go out over https when a TLS port is asked for (the program takes no other).
        self.tls_front = None
        self.download_base_url = self.base_url
        if tls_port is not None:
            from .tlsfront import TlsFront
            self.tls_front = TlsFront(self, host, tls_port)
            self.download_base_url = self.tls_front.base_url

    def test_token_matches(self, given):
        return bool(given) and self.test_token is not None and hmac.compare_digest(given.strip(), self.test_token)

    def sign_download(self, path, badly=False):
        """base64 signature of a served file with the development key (None without a file or a key)."""
        from . import installer_signing
        try:
            self.signing_key = installer_signing.signing_key(self.signing_key)
            return installer_signing.sign_file(self.signing_key, path, badly=badly)
        except (installer_signing.SignError, OSError) as exc:
            self.log.write("devservice: cannot sign %s: %s\n" % (path, exc))
            return None

    def serve_forever(self, poll_interval=0.5):
        if self.tls_front is not None:
            self.tls_front.start()
        super().serve_forever(poll_interval=poll_interval)

    def say(self, line):
        """A line on the console (codes are read there by people running the service by hand)."""
        with self._out_lock:
            try:
                self.out.write(line + "\n")
                self.out.flush()
            except (OSError, ValueError):
                pass

    def reset(self, keep_downloads=True):
        self.store.clear()
        self.config.upload_generation += 1
        control.wipe_folder(self.storage.blocks_dir)
        self.storage.forget_blocks()
        control.wipe_folder(self.storage.objects_dir)
        if not keep_downloads:
            control.wipe_folder(downloads.downloads_dir(self))
        else:
            # A build offered at start-up stays offered (its file is among the downloads).
            offer.apply_offer(self)

    def stop(self):
        self.stopping.set()
        if self.tls_front is not None:
            self.tls_front.stop()
        self.shutdown()
        self.server_close()
        self.store.close()


def start_in_thread(data_dir, port=0, out=None, log=None, test_routes=True, tls_port=None):
    """Start a server on a background thread of this process (for tests); returns it."""
    server = DevServiceServer(data_dir, port=port, out=out, log=log, test_routes=test_routes, tls_port=tls_port)
    thread = threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.1}, daemon=True)
    thread.start()
    server.thread = thread
    return server
