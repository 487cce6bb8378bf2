"""Signatures of the installers the service offers, with the development key of this checkout
(tools/updatesign/updatesign.py): the program built from the same checkout trusts exactly that key."""
import os
import sys

_TOOLS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
if os.path.join(_TOOLS, "updatesign") not in sys.path:
    sys.path.insert(0, os.path.join(_TOOLS, "updatesign"))

import updatesign  # noqa: E402

SignError = updatesign.SignError


def signing_key(path=None):
    """The key file to sign with: path, else $VORLIX_UPDATE_SIGNING_KEY, else the checkout's development key."""
    return path or os.environ.get("VORLIX_UPDATE_SIGNING_KEY") or updatesign.dev_key()


def sign_file(key, path, badly=False):
    """base64 signature of the file at path; badly=True signs other bytes (a well-formed signature that does
    not fit the file), or None when there is no file."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError:
        return None
    if badly:
        data += b"\0not the offered file"
    import base64
    return base64.b64encode(updatesign.sign_bytes(key, data)).decode("ascii")
