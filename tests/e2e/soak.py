"""A long run of the replay flow with faults (scripts/soak [minutes]; not part of scripts/test).

Sessions of about a minute with a test-only restart period of 40 s, a mark every few seconds, the
development service's fault switches flipped at random (storage failing mid-block, registration answered
401 or 500, slow storage, everything down), and the program killed and restarted twice at random moments.
At the end the faults are healed and the program restarted until its queue is empty (or a few minutes
have passed); then it prints what became of the marks:

  marks        marks made (distinct seconds: marks within one second are one clip)
  registered   clips registered with the service
  duplicates   registrations beyond the first of a clip
  waiting      clips still in the queue (they would go at a later pass)
  kept         clips kept on disk outside the queue
  lost         marks with no registered clip, no queued one and none on disk
  files left   files in the video folder at the end
"""
import collections
import json
import os
import random
import re
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from replay_flow import ReplaySession, end_program_processes, geometry  # noqa: E402
from vorlix_e2e import queue_journal  # noqa: E402

RESTART_PERIOD_MS = 40000
FAULTS = ["healthy", "storage fails mid-block", "registration 401", "registration 500", "slow storage", "down"]


class Cleanups(unittest.TestCase):
    """Holds the cleanups ReplaySession registers; run at the end."""

    def runTest(self):
        pass


def set_fault(svc, fault):
    upload = {"fail_block": None, "fail_count": 1, "fail_mode": "status", "fail_status": 500, "delay": 0.0}
    overrides = {}
    if fault == "storage fails mid-block":
        upload.update(fail_block=random.randint(0, 2), fail_count=1, fail_mode="drop")
    elif fault == "registration 401":
        overrides["/cloud/api/v1.0"] = {"status": 200, "body": '{"code": 401, "msg": "login expired"}'}
    elif fault == "registration 500":
        overrides["/cloud/api/v1.0"] = {"status": 500, "body": "internal error"}
    elif fault == "slow storage":
        upload.update(delay=1.0)
    elif fault == "down":
        upload.update(fail_block=0, fail_count=1000, fail_mode="drop")
        overrides["/cloud/api/v1.0"] = {"status": 503, "body": "down"}
    svc.configure(upload=upload, overrides=overrides)


def dismiss_prompt(s):
    """Closes the end-of-processing prompt with its cancel button, if one shows."""
    try:
        box = s.prompt_window(timeout=5)
    except AssertionError:
        return
    g = geometry(box)
    subprocess.run(["xdotool", "mousemove", "--window", box, str(g[2] // 2 + 50), str(g[3] - 28), "click", "1"],
                   capture_output=True)
    time.sleep(0.5)


def restart(s):
    end_program_processes()
    time.sleep(1)
    s.start()
    s.main_window(timeout=60)


def main(minutes):
    random.seed(int(os.environ.get("SOAK_SEED", time.time())))
    holder = Cleanups()
    s = ReplaySession(holder, env={"VORLIX_TEST_RESTART_PERIOD_MS": str(RESTART_PERIOD_MS)}).start()
    try:
        s.main_window()
        s.game_selected()
        end = time.time() + minutes * 60
        kills = sorted(random.uniform(0.15, 0.85) * minutes * 60 + time.time() for _ in range(2))
        sessions = 0
        print("soak: %.0f min, kills at +%s s" % (minutes, ", +".join("%.0f" % (k - time.time()) for k in kills)),
              flush=True)
        while time.time() < end:
            fault = random.choice(FAULTS)
            set_fault(s.svc, fault)
            sessions += 1
            print("session %d, fault: %s" % (sessions, fault), flush=True)
            s.start_recording(timeout=60)
            length = random.uniform(30, 75)
            began = time.time()
            while time.time() < began + length:
                time.sleep(random.uniform(2.0, 6.0))
                s.mark()
                if kills and time.time() > kills[0]:
                    break
            if kills and time.time() > kills[0]:
                kills.pop(0)
                print("  killed while recording", flush=True)
                restart(s)
                continue
            finished_before = len(re.findall(r"OnCutFinished uploaded:", s.log()))
            s.stop_recording()
            processing_began = time.time()
            if kills and time.time() > kills[0] - 30 and random.random() < 0.5:
                time.sleep(random.uniform(1, 6))
                kills.pop(0)
                print("  killed while processing", flush=True)
                restart(s)
                continue
            try:
                s.wait_log(r"OnCutFinished uploaded:", 240, count=finished_before + 1, what="the session's clips")
            except AssertionError as e:
                print("  processing did not end: %s" % str(e).splitlines()[0], flush=True)
                restart(s)
                continue
            print("  processed in %.0f s" % (time.time() - processing_began), flush=True)
            dismiss_prompt(s)
        # Settle: everything healthy, the program started again (its first pass runs at once) until the
        # queue is empty.
        set_fault(s.svc, "healthy")
        deadline = time.time() + 5 * 60
        while time.time() < deadline:
            restart(s)
            time.sleep(60)
            journal = queue_journal()
            if not journal or not open(journal).read().strip():
                break
        report(s)
    finally:
        keep_logs(s)
        holder.doCleanups()


def keep_logs(s):
    """The program's logs and its queue journal outlive the run's temporary folder (SOAK_KEEP, or a new
    folder under /tmp): a lost mark is explained there."""
    import shutil
    import tempfile
    keep = os.environ.get("SOAK_KEEP") or tempfile.mkdtemp(prefix="vorlix-soak-")
    os.makedirs(keep, exist_ok=True)
    for path in s.app.logs():
        shutil.copy(path, keep)
    journal = queue_journal()
    for path in (journal, journal + ".set-aside" if journal else None):
        if path and os.path.exists(path):
            shutil.copy(path, keep)
    with open(os.path.join(keep, "marks.txt"), "w") as f:
        f.write("".join("%.3f\n" % m for m in s.marks))
    print("  logs kept in %s" % keep, flush=True)


def report(s):
    marks = {int(m) for m in s.marks}  # noted moments; the program's may fall in the next second
    clips = s.svc.clips()
    keys = collections.Counter(c["key"] for c in clips)
    registered_seconds = {s.clip_second(k) for k in keys}
    queued = set()
    journal = queue_journal()
    if journal:
        for line in open(journal, encoding="utf-8"):
            if line.strip():
                queued.add(s.clip_second(json.loads(line)["key"]))
    files = sorted(os.listdir(s.videos))
    on_disk = {s.clip_second(n) for n in files if n.endswith(".mp4") and "_original_" not in n}
    # A mark's clip is named after the second the program took it in: the noted one or a neighbour.
    distinct, lost = [], []
    for m in sorted(marks):
        if distinct and m - distinct[-1] < 1:
            continue
        distinct.append(m)
        seconds = {m - 1, m, m + 1}
        if not (seconds & registered_seconds or seconds & queued or seconds & on_disk):
            lost.append(m)
    kept = on_disk - queued
    print("\nsoak result")
    print("  marks       %d (%d presses)" % (len(distinct), len(s.marks)))
    print("  registered  %d" % len(keys))
    print("  duplicates  %d" % sum(n - 1 for n in keys.values()))
    print("  waiting     %d" % len(queued))
    print("  kept        %d" % len(kept))
    print("  lost        %d %s" % (len(lost), lost if lost else ""))
    print("  files left  %d %s" % (len(files), files if files else ""))


if __name__ == "__main__":
    main(float(sys.argv[1]) if len(sys.argv) > 1 else 20)
