"""The login as the network may answer it: an answer nested 2000 levels deep is no answer (the dialog says
the network failed and stays usable; the next answer logs in), and the run's log holds neither the phone
number, the texted code, the session's token nor its secret."""
import os
import subprocess
import time
import unittest

from replay_flow import geometry, visible_windows
from vorlix_e2e import LOGIN_BUTTON, LOGIN_SIZE, MAIN_TITLE, Program, find_login_window, log_in_through_dialog, \
    start_private_service

PHONE = "13912345678"
LOGIN_PATH = "/api/v1.0/login/verification"


def message_box(exclude, timeout=20):
    """The skinned message box over the login screen: a visible window of a box's size, neither the login
    screen nor the main window."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        for wid in visible_windows():
            g = geometry(wid)
            if g and wid != exclude and 200 <= g[2] <= 900 and 100 <= g[3] <= 400 and "%dx%d" % g[2:] != LOGIN_SIZE \
                    and (g[2], g[3]) != (552, 304):
                return wid, g
        time.sleep(0.2)
    raise AssertionError("no message box within %s s" % timeout)


class LoginAgainstHostileAnswers(unittest.TestCase):
    def test_a_2000_deep_answer_leaves_the_dialog_usable_and_the_log_holds_no_credential(self):
        svc = start_private_service(self)
        deep = '{"code":200,"msg":"ok","data":' + "[" * 2000 + "]" * 2000 + "}"
        svc.configure(overrides={LOGIN_PATH: {"body": deep}})
        app = Program(env={"VORLIX_SERVICE_URL": svc.url}).write_session(login_time=time.time() - 40 * 86400)
        self.addCleanup(app.close)
        app.start()
        code = log_in_through_dialog(svc, PHONE, process=app.process)
        login = find_login_window(10, app.process)
        box, g = message_box(login)
        app.screenshot(box, "login-deep-answer.png")
        self.assertIsNone(app.process.poll(), "the program lives on")
        # The box's only button, then the same dialog logs in once the service answers sensibly.
        subprocess.run(["xdotool", "mousemove", "--window", box, str(g[2] // 2), str(g[3] - 28), "click", "1"],
                       capture_output=True)
        deadline = time.time() + 10
        while box in visible_windows() and time.time() < deadline:
            time.sleep(0.2)
        self.assertNotIn(box, visible_windows(), "the box closed")
        svc.configure(overrides={})
        subprocess.run(["xdotool", "mousemove", "--sync", "--window", login, str(LOGIN_BUTTON[0]),
                        str(LOGIN_BUTTON[1]), "click", "1"], check=True, capture_output=True)
        main = app.window(MAIN_TITLE, timeout=40)
        self.assertTrue(main)
        self.assertEqual(len(svc.requests(route="login")), 2)

        with open(os.path.join(app.tree, "Config", "Config.ini"), "rb") as f:
            data = f.read()
        config = data.decode("utf-16" if data.startswith(b"\xff\xfe") else "latin-1", "replace")
        values = dict(line.split("=", 1) for line in config.replace("\x00", "").splitlines() if "=" in line)
        token, secret = values.get("Token", ""), values.get("Secret", "")
        self.assertGreater(len(token), 8, config)
        self.assertGreater(len(secret), 8, config)
        log = ""
        for path in app.logs():
            with open(path, "rb") as f:
                log += f.read().decode("latin-1")
        # The program starts its run log after the login screen (tests/win/login reads the screen's own
        # lines with the log on from the start); whatever the run wrote holds none of them.
        self.assertIn("StartLog start:", log)
        for name, value in (("phone", PHONE), ("code", code), ("token", token), ("secret", secret)):
            self.assertNotIn(value, log, "the run log shows the %s" % name)


if __name__ == "__main__":
    unittest.main()
