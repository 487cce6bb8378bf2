"""The clip pipeline when things go wrong, on the real program with the real ffmpeg.exe: the marks of a
session killed while it recorded are cut from its recording at the next start, a cut killed
half-way is cut again and registered once, a journal held by another program at start-up is read once it
is free, a journal line naming a command or a foreign file does nothing, and a video folder that the
narrow code page cannot name still gives its clips."""
import collections
import json
import os
import signal
import subprocess
import threading
import time
import unittest

from replay_flow import ReplaySession, end_program_processes, frames_moments
from test_replay_flow import record_with_marks
from vorlix_e2e import build_dir, local_app_data, queue_journal, wine, windows_path


def kill_first_cut(found, halt):
    """Kills (as a crash would) the first ffmpeg that copies a clip out of a recording, once seen."""
    while not halt.is_set():
        out = subprocess.run(["ps", "-eo", "pid=,args="], capture_output=True, text=True).stdout
        for line in out.splitlines():
            pid, _, args = line.strip().partition(" ")
            if "ffmpeg" in args and "-c:v copy" in args:
                try:
                    os.kill(int(pid), signal.SIGKILL)
                    found.append(args)
                except ProcessLookupError:
                    continue
                return
        time.sleep(0.005)


class ClipPipeline(unittest.TestCase):
    def registered_once(self, s, count, timeout=120):
        deadline = time.time() + timeout
        while len(s.svc.clips()) < count:
            self.assertLess(time.time(), deadline, "%d clip(s) registered\n%s" % (count, s.log()[-3000:]))
            time.sleep(0.5)
        time.sleep(2)  # a duplicate would come now
        keys = collections.Counter(c["key"] for c in s.svc.clips())
        self.assertEqual(len(keys), count, keys)
        self.assertTrue(all(n == 1 for n in keys.values()), "each clip registered once: %s" % keys)
        return keys

    def local_files(self, s):
        return sorted(n for n in os.listdir(s.videos) if n.endswith(".mp4"))

    def test_the_marks_of_a_session_killed_while_recording_are_cut_at_the_next_start(self):
        s = ReplaySession(self).start()
        s.main_window()
        s.game_selected()
        s.start_recording()
        began = time.time()
        for offset in (4.0, 7.5):
            time.sleep(max(0.0, began + offset - time.time()))
            s.mark()
        s.wait_log(r"ThirtySecond Begin", 10, count=2, what="both marks taken")
        time.sleep(max(0.0, began + 9.5 - time.time()))
        # As a crash or a power cut would: the program and its recorder end without a word; the
        # recording is cut short in the middle of a fragment.
        end_program_processes()
        journal = queue_journal()
        self.assertIsNotNone(journal, "the marks wait in the journal")
        with open(journal, "rb") as f:
            self.assertEqual(f.read().replace(b" ", b"").count(b'"state":"marked"'), 2)
        self.assertEqual(len(s.recordings_seen()), 1)

        s.start()
        s.main_window()
        keys = self.registered_once(s, 2)
        for mark in s.marks:
            name = s.clip_name(mark)
            self.assertIn(name, keys)
            first, last = frames_moments(s.keeper.kept(name), s.game)
            print("  %s: last frame %+.3f s from its mark" % (name, last - mark))
            self.assertLess(abs(last - mark), 0.5, "last frame %.3f against the mark %.3f" % (last, mark))
        deadline = time.time() + 30
        while self.local_files(s) and time.time() < deadline:
            time.sleep(0.5)
        self.assertEqual(self.local_files(s), [], "the recording goes once both its marks are registered")

    def test_a_cut_killed_half_way_is_cut_again_registered_once_and_only_then_its_recording_goes(self):
        s = ReplaySession(self).start()
        s.main_window()
        s.game_selected()
        killed, halt = [], threading.Event()
        killer = threading.Thread(target=kill_first_cut, args=(killed, halt), daemon=True)
        killer.start()
        self.addCleanup(halt.set)
        record_with_marks(s, [4.0], 6.0)
        uploaded, kept = s.wait_cut_finished()
        halt.set()
        self.assertTrue(killed, "the cut's ffmpeg was seen and killed")
        self.assertEqual((uploaded, kept), (1, 0))
        self.assertRegex(s.log(), r"ClipVideo  failed code:")
        keys = self.registered_once(s, 1)
        key = next(iter(keys))
        stored = s.stored_object(key)
        local = s.keeper.kept(key)
        with open(local, "rb") as f:
            self.assertEqual(f.read(), stored, "the stored clip is the verified cut")
        probe = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", local],
                               capture_output=True, text=True)
        self.assertGreater(float(probe.stdout.strip() or 0), 3.0, "a whole clip, not the killed one's stub")
        self.assertEqual(self.local_files(s), [], "the recording goes once its mark's clip is registered")

    def test_a_journal_held_at_start_up_is_read_when_free_and_nothing_in_it_is_lost(self):
        s = ReplaySession(self).start()
        s.main_window()
        s.game_selected()
        s.svc.configure(upload={"fail_block": 0, "fail_count": 1000, "fail_status": 503})
        record_with_marks(s, [3.0], 5.0)
        self.assertEqual(s.wait_cut_finished(), (0, 1))
        end_program_processes()
        journal = queue_journal()
        self.assertIsNotNone(journal, "the kept clip waits in the journal")
        with open(journal, "rb") as f:
            before = f.read()
        self.assertIn(b'"state":"cut"', before.replace(b" ", b""))

        s.svc.configure(upload={"fail_block": None})
        holder_exe = os.path.join(build_dir(), "tests", "win", "clips", "file_holder.exe")
        # Held past the clip's first back-off (30 s from its failed upload), so the pass that reads the
        # journal finds it due.
        holder = subprocess.Popen([wine(), holder_exe, windows_path(journal), "32"], stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
        self.addCleanup(holder.stdout.close)
        self.addCleanup(holder.kill)
        self.assertEqual(holder.stdout.readline().strip(), b"held")
        s.start()
        s.main_window()
        s.wait_log(r"upload queue unreadable:", 40, what="the held journal noticed")
        self.assertEqual(s.svc.clips(), [])
        holder.wait(60)
        with open(journal, "rb") as f:
            self.assertEqual(f.read(), before, "a journal that could not be read is not replaced")
        s.wait_log(r"upload queue read:1 clips", 30, what="the journal read once free")
        self.registered_once(s, 1)
        deadline = time.time() + 30
        while self.local_files(s) and time.time() < deadline:
            time.sleep(0.5)
        self.assertEqual(self.local_files(s), [])

    def test_a_journal_line_with_a_command_or_a_foreign_file_runs_and_uploads_nothing(self):
        s = ReplaySession(self, standin=False)
        elsewhere = os.path.join(s.app.root, "elsewhere")
        os.makedirs(elsewhere)
        victim = os.path.join(elsewhere, "%s_1700000000.mp4" % s.user_id)
        with open(victim, "wb") as f:
            f.write(b"another user's file")
        marker = os.path.join(s.app.root, "ran.txt")
        lines = [
            {"key": "%s_1700000001.mp4" % s.user_id, "state": "planned",
             "file": windows_path(os.path.join(s.videos, "%s_1700000001.mp4" % s.user_id)),
             "cut": "cmd /c echo ran > \"%s\"" % windows_path(marker)},
            {"key": os.path.basename(victim), "state": "cut", "size": 19, "account": s.user_id,
             "file": windows_path(victim), "folder": windows_path(s.videos)},
            {"key": "%s_1700000002.mp4" % s.user_id, "state": "planned", "account": s.user_id,
             "file": windows_path(os.path.join(s.videos, "%s_1700000002.mp4" % s.user_id)),
             "folder": windows_path(s.videos), "source": windows_path(victim), "from": 0, "length": 60000},
        ]
        folder = os.path.join(local_app_data(), "Vorlix")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "upload-queue.journal"), "w") as f:
            f.write("".join(json.dumps(line) + "\n" for line in lines))
        s.start()
        s.main_window()
        s.wait_log(r"upload queue set aside:3 lines", 40, what="the foreign lines set aside")
        time.sleep(5)  # what a pass would do, it would have begun by now
        self.assertFalse(os.path.exists(marker), "no command from the journal ran")
        self.assertEqual(s.svc.objects(), [])
        self.assertEqual(s.svc.clips(), [])
        self.assertTrue(os.path.exists(victim))
        with open(os.path.join(folder, "upload-queue.journal.set-aside")) as f:
            self.assertEqual(len(f.read().splitlines()), 3)

    def test_a_video_folder_the_code_page_cannot_name_gives_its_clip(self):
        s = ReplaySession(self, videos_name="视频_คลิป_영상").start()
        s.main_window()
        s.game_selected()
        record_with_marks(s, [3.0], 5.0)
        self.assertEqual(s.wait_cut_finished(), (1, 0), s.log()[-3000:])
        self.registered_once(s, 1)
        self.assertEqual(self.local_files(s), [])


if __name__ == "__main__":
    unittest.main()
