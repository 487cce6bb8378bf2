"""Ed25519 keys and installer signatures for the update, through the openssl command-line tool.

    python3 tools/updatesign/updatesign.py keygen KEY.pem      make a key pair (the private key, PEM; mode 600)
    python3 tools/updatesign/updatesign.py public KEY.pem      the public half as 64 hex digits
    python3 tools/updatesign/updatesign.py sign KEY.pem FILE   FILE's detached signature, base64 (the "signature"
                                                               member of the update answer)
    python3 tools/updatesign/updatesign.py dev-key [DIR]       the development key pair of this checkout
                                                               (made once in DIR, default out/dev-keys); prints its path

The development service and the tests sign with the development key; the program checks against the key
built into it (src/net/update/PublisherKey.cpp; a development build puts the development key's public half
there instead, see cmake/VorlixUpdateKey.cmake)."""
import base64
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
DEV_KEY_DIR = os.path.join(REPO, "out", "dev-keys")
DEV_KEY_NAME = "update-signing.pem"
# DER of an Ed25519 SubjectPublicKeyInfo ends with the 32 bytes of the key.
_SPKI_PREFIX = bytes.fromhex("302a300506032b6570032100")


class SignError(RuntimeError):
    pass


def _openssl(*args, data=None):
    try:
        done = subprocess.run(["openssl", *args], input=data, capture_output=True, check=False)
    except OSError as exc:
        raise SignError("cannot run openssl: %s" % exc) from None
    if done.returncode != 0:
        raise SignError("openssl %s failed: %s" % (args[0], done.stderr.decode("utf-8", "replace").strip()))
    return done.stdout


def keygen(path):
    """Writes a new private key to path (atomically; an existing file is kept). Returns path."""
    folder = os.path.dirname(os.path.abspath(path))
    os.makedirs(folder, exist_ok=True)
    fd, part = tempfile.mkstemp(prefix=".key-", dir=folder)
    os.close(fd)
    os.chmod(part, 0o600)
    try:
        _openssl("genpkey", "-algorithm", "ed25519", "-out", part)
        os.chmod(part, 0o600)
        try:
            # Never over a key that exists, even one another process made a moment ago.
            os.link(part, path)
        except FileExistsError:
            pass
    finally:
        if os.path.exists(part):
            os.remove(part)
    return path


def public_key(path):
    """The raw 32-byte public key of the private key at path."""
    der = _openssl("pkey", "-in", path, "-pubout", "-outform", "DER")
    if len(der) != len(_SPKI_PREFIX) + 32 or not der.startswith(_SPKI_PREFIX):
        raise SignError("%s is not an Ed25519 key" % path)
    return der[len(_SPKI_PREFIX):]


def sign_bytes(path, data):
    """The 64-byte Ed25519 signature of data with the private key at path."""
    with tempfile.NamedTemporaryFile(prefix="vorlix-sign-") as f:
        f.write(data)
        f.flush()
        signature = _openssl("pkeyutl", "-sign", "-rawin", "-inkey", path, "-in", f.name)
    if len(signature) != 64:
        raise SignError("unexpected signature length %d" % len(signature))
    return signature


def sign_file(key, path):
    """FILE's detached signature, base64, as the update answer carries it."""
    with open(path, "rb") as f:
        return base64.b64encode(sign_bytes(key, f.read())).decode("ascii")


def dev_key(folder=None):
    """The development key of this checkout, made on first use; returns its path."""
    folder = folder or os.environ.get("VORLIX_DEV_KEY_DIR") or DEV_KEY_DIR
    path = os.path.join(folder, DEV_KEY_NAME)
    if not os.path.exists(path):
        keygen(path)
    return path


def main(argv):
    if len(argv) >= 2 and argv[0] == "keygen":
        print(keygen(argv[1]))
    elif len(argv) >= 2 and argv[0] == "public":
        print(public_key(argv[1]).hex())
    elif len(argv) >= 3 and argv[0] == "sign":
        print(sign_file(argv[1], argv[2]))
    elif argv and argv[0] == "dev-key":
        print(dev_key(argv[1] if len(argv) > 1 else None))
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except SignError as exc:
        sys.stderr.write("updatesign: %s\n" % exc)
        sys.exit(1)
