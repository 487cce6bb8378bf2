"""An https listener in front of the same service (--tls-port): the program downloads installers over
https only. Its certificate is issued by the checkout's development authority (out/dev-keys, made once
with openssl, never committed), which a test run adds to the trusted authorities it runs the program with
(scripts/lib/with-dev-authority)."""
import fcntl
import os
import ssl
import subprocess
import threading
from http.server import ThreadingHTTPServer

from .handler import Handler

_TOOLS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEV_KEY_DIR = os.path.join(os.path.dirname(_TOOLS), "out", "dev-keys")
AUTHORITY = "tls-authority.pem"
_LOCK = threading.Lock()


def key_dir():
    return os.environ.get("VORLIX_DEV_KEY_DIR") or DEV_KEY_DIR


def dev_certificates(folder=None):
    """(authority.pem, server.pem, server.key) of the development authority, made on first use."""
    folder = folder or key_dir()
    paths = tuple(os.path.join(folder, n) for n in (AUTHORITY, "tls-server.pem", "tls-server.key"))
    if all(os.path.exists(p) for p in paths):
        return paths
    os.makedirs(folder, exist_ok=True)
    # Services starting side by side (other processes) make one authority, not a mix of two.
    with _LOCK, open(os.path.join(folder, ".tls.lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if all(os.path.exists(p) for p in paths):
            return paths
        work = os.path.join(folder, ".tls-%d" % os.getpid())
        os.makedirs(work, exist_ok=True)

        def run(*args):
            subprocess.run(["openssl", *args], check=True, capture_output=True, cwd=work)
        # RSA: what every TLS stack the program meets (Schannel, Wine's included) verifies.
        run("req", "-x509", "-newkey", "rsa:2048", "-nodes",
            "-subj", "/CN=Vorlix Development Authority", "-days", "3650", "-keyout", "ca.key", "-out", "ca.pem",
            "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign")
        run("req", "-new", "-newkey", "rsa:2048", "-nodes",
            "-subj", "/CN=localhost", "-keyout", "server.key", "-out", "server.csr")
        with open(os.path.join(work, "server.ext"), "w") as f:
            f.write("subjectAltName=DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
                    "extendedKeyUsage=serverAuth\nkeyUsage=digitalSignature,keyEncipherment\n")
        run("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
            "-days", "825", "-extfile", "server.ext", "-out", "server.pem")
        os.chmod(os.path.join(work, "server.key"), 0o600)
        os.replace(os.path.join(work, "server.key"), paths[2])
        os.replace(os.path.join(work, "server.pem"), paths[1])
        os.replace(os.path.join(work, "ca.pem"), paths[0])
        for name in os.listdir(work):
            os.remove(os.path.join(work, name))
        os.rmdir(work)
        return paths


class TlsFront(ThreadingHTTPServer):
    """Serves the same routes as the main server, over TLS; everything else is the main server's."""
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, main, host, port):
        self._main = main
        authority, cert, key = dev_certificates()
        self.authority = authority
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        super().__init__((host, port), Handler)
        self.socket = context.wrap_socket(self.socket, server_side=True)
        name = "localhost" if host in ("127.0.0.1", "localhost") else host
        self.base_url = "https://%s:%d" % (name, self.server_address[1])
        self._thread = None

    def __getattr__(self, name):
        return getattr(self._main, name)

    def start(self):
        self._thread = threading.Thread(target=self.serve_forever, kwargs={"poll_interval": 0.2}, daemon=True)
        self._thread.start()

    def stop(self):
        if self._thread is not None:
            self.shutdown()
        self.server_close()

    def handle_error(self, request, client_address):
        # A client that refuses our authority ends its handshake: not worth a traceback.
        pass
