"""What keeps the service from being a door: the test controls only with --test-routes and the run's token,
loopback unless said otherwise; and what makes its offers installable: signed with the development key,
downloadable over https from the development authority."""
import base64
import json
import os
import shutil
import ssl
import subprocess
import sys
import tempfile
import unittest
import urllib.error
import urllib.request

from support import TOOLS_DIR, build_request, form_headers, raw_request

from devservice import signing
from devservice.client import DevService, start_service

sys.path.insert(0, os.path.join(TOOLS_DIR, "updatesign"))
import updatesign  # noqa: E402


def status_of(url, method="GET", headers=None, body=None, context=None):
    req = urllib.request.Request(url, method=method, headers=headers or {}, data=body)
    try:
        with urllib.request.urlopen(req, timeout=10, context=context) as resp:
            return resp.status, resp.read()
    except urllib.error.HTTPError as err:
        return err.code, err.read()


def verifies(key_path, data, signature_b64):
    """Ed25519 check by openssl, independent of the service's own signing code path."""
    with tempfile.TemporaryDirectory() as d:
        pub, msg, sig = (os.path.join(d, n) for n in ("pub.pem", "msg", "sig"))
        subprocess.run(["openssl", "pkey", "-in", key_path, "-pubout", "-out", pub], check=True, capture_output=True)
        with open(msg, "wb") as f:
            f.write(data)
        with open(sig, "wb") as f:
            f.write(base64.b64decode(signature_b64))
        r = subprocess.run(["openssl", "pkeyutl", "-verify", "-pubin", "-inkey", pub, "-rawin", "-in", msg,
                            "-sigfile", sig], capture_output=True)
        return r.returncode == 0


class TestTestControls(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="devservice-trust-")
        self.addCleanup(shutil.rmtree, self.root, True)

    def test_only_with_the_flag_and_only_with_the_runs_token(self):
        # Started by hand without --test-routes: the controls do not exist.
        proc = subprocess.Popen([sys.executable, os.path.join(TOOLS_DIR, "devservice"), "--port", "0", "--data",
                                 os.path.join(self.root, "plain")], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        try:
            url = proc.stdout.readline().decode().strip()
            self.assertTrue(url.startswith("http://127.0.0.1:"), url)
            self.assertEqual(status_of(url + "/__test__/sessions")[0], 404)
            self.assertFalse(os.path.exists(os.path.join(self.root, "plain", "test.token")))
        finally:
            proc.terminate()
            proc.wait(10)
            proc.stdout.close()

        with start_service(os.path.join(self.root, "tested")) as svc:
            self.assertEqual(len(svc.test_token), 32)
            self.assertEqual(os.stat(os.path.join(svc.data_dir, "test.token")).st_mode & 0o077, 0,
                             "the token file is the user's own")
            cases = [
                ("no header", {}, 403),
                ("another token", {"X-Vorlix-Test-Token": "0" * 32}, 403),
                ("empty", {"X-Vorlix-Test-Token": ""}, 403),
                ("the run's token", {"X-Vorlix-Test-Token": svc.test_token}, 200),
            ]
            for name, headers, expected in cases:
                with self.subTest(name):
                    self.assertEqual(status_of(svc.url + "/__test__/sessions", headers=headers)[0], expected)
            # What a web page could send without a preflight: a form post, no custom header.
            code, _ = status_of(svc.url + "/__test__/config", "POST", {"Content-Type": "text/plain"},
                                b'{"latest":{"url":"http://evil/x.exe"}}')
            self.assertEqual(code, 403)
            self.assertIsNone(svc.control("GET", "config")["latest"]["url"], "nothing changed")
            # The real service's routes need no token.
            self.assertEqual(status_of(svc.url + "/cloud/api/v1.0/games")[0], 200)

    def test_a_network_address_needs_the_unsafe_flag(self):
        for host in ("0.0.0.0", "192.0.2.1", "::"):
            with self.subTest(host):
                r = subprocess.run([sys.executable, os.path.join(TOOLS_DIR, "devservice"), "--port", "0", "--host",
                                    host, "--data", os.path.join(self.root, "net")],
                                   capture_output=True, text=True, timeout=20)
                self.assertEqual(r.returncode, 2, r.stderr)
                self.assertEqual(r.stdout, "")
                self.assertIn("--unsafe-listen-on-network", r.stderr)
        svc = DevService(os.path.join(self.root, "net"), host="0.0.0.0", extra_args=["--unsafe-listen-on-network"])
        svc.start()
        try:
            self.assertTrue(svc.url.startswith("http://0.0.0.0:"))
        finally:
            svc.stop()


class TestSignedOffers(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="devservice-signed-")
        self.addCleanup(shutil.rmtree, self.root, True)
        self.build = os.path.join(self.root, "install.exe")
        self.payload = b"MZ" + os.urandom(20000)
        with open(self.build, "wb") as f:
            f.write(self.payload)
        self.key = updatesign.dev_key()

    def answer(self, svc):
        pairs = [("type", "3"), ("versionCode", "V1.0.0.1")]
        port = int(svc.url.rsplit(":", 1)[1])
        request = build_request("POST", "/apkVersion/api/v1.0/find",
                                form_headers(sign=signing.sign("", pairs), tsign=signing.tsign(pairs)),
                                b"versionCode=V1.0.0.1&type=3")
        return raw_request(port, request).json()

    def test_an_offer_is_signed_with_the_development_key_and_served_over_https(self):
        with start_service(os.path.join(self.root, "good"), offer_build=self.build, offer_version="V1.0.0.2",
                           tls=True) as svc:
            self.assertRegex(svc.tls_url, r"^https://localhost:\d+$")
            data = self.svc_data(svc)
            self.assertTrue(data["url"].startswith(svc.tls_url + "/download/"), data["url"])
            self.assertTrue(verifies(self.key, self.payload, data["signature"]))
            authority = os.path.join(os.path.dirname(self.key), "tls-authority.pem")
            context = ssl.create_default_context(cafile=authority)
            code, body = status_of(data["url"], context=context)
            self.assertEqual((code, body), (200, self.payload))
            with self.assertRaises(urllib.error.URLError):
                urllib.request.urlopen(data["url"], timeout=10, context=ssl.create_default_context())
            # A test switches the signature off, or to one over other bytes, and back.
            svc.configure(latest={"signature": ""})
            self.assertNotIn("signature", self.svc_data(svc))
            svc.configure(latest={"signature": None, "badly_signed": True})
            self.assertFalse(verifies(self.key, self.payload, self.svc_data(svc)["signature"]))

    def test_a_badly_signed_offer_from_the_start(self):
        with start_service(os.path.join(self.root, "bad"), offer_build=self.build, offer_version="V1.0.0.2",
                           offer_badly_signed=True) as svc:
            data = self.svc_data(svc)
            self.assertEqual(len(base64.b64decode(data["signature"])), 64)
            self.assertFalse(verifies(self.key, self.payload, data["signature"]))
            svc.reset()
            self.assertFalse(verifies(self.key, self.payload, self.svc_data(svc)["signature"]), "after a reset too")

    def svc_data(self, svc):
        return self.answer(svc)["data"]


if __name__ == "__main__":
    unittest.main()
