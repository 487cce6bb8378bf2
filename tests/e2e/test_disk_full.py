"""A video folder on a volume that fills up just as a clip is cut: the cut fails, nothing is uploaded,
registered or deleted while the volume is full, and the clip arrives once space is back."""
import os
import time
import unittest

from replay_flow import ReplaySession

VOLUME_BYTES = 64 * 1024 * 1024


def fill(folder, leave):
    """Takes all but `leave` bytes of the folder's volume; returns the filler's path."""
    stat = os.statvfs(folder)
    free = stat.f_bavail * stat.f_frsize
    path = os.path.join(folder, "..", "filler.bin")
    with open(path, "wb") as f:
        os.posix_fallocate(f.fileno(), 0, max(0, free - leave))
    return path


class DiskFull(unittest.TestCase):
    def test_a_clip_cut_onto_a_full_volume_waits_and_arrives_once_space_is_back(self):
        s = ReplaySession(self, volume_bytes=VOLUME_BYTES).start()
        s.main_window()
        s.game_selected()
        s.start_recording()
        began = time.time()
        time.sleep(max(0.0, began + 11.0 - time.time()))
        recording = os.path.join(s.videos, s.recordings_seen()[0])
        rate = os.path.getsize(recording) / (time.time() - began)
        # Room for what the recorder still writes before it closes (well under 3 s), not for the clip of
        # the 11 s before the mark.
        leave = int(3 * rate) + 512 * 1024
        self.assertGreater(11 * rate, leave + 512 * 1024, "the recording is too small for the clip to overflow")
        filler = fill(s.videos, leave)
        s.mark()
        time.sleep(0.3)
        s.stop_recording()
        uploaded, _ = s.wait_cut_finished()
        self.assertEqual(uploaded, 0)
        self.assertRegex(s.log(), r"ClipVideo  failed code:", "the cut onto the full volume failed")
        self.assertEqual(s.svc.clips(), [], "nothing registered while the volume is full")
        self.assertEqual(s.svc.objects(), [], "nothing uploaded while the volume is full")
        self.assertTrue(os.path.exists(recording), "the recording stays while its clip is not cut")

        os.remove(filler)
        deadline = time.time() + 150
        while not s.svc.clips():
            self.assertLess(time.time(), deadline, "the clip did not arrive once space was back\n%s" % s.log()[-3000:])
            time.sleep(1)
        time.sleep(2)  # a duplicate would come now
        clips = s.svc.clips()
        self.assertEqual([c["key"] for c in clips], [s.clip_name(s.marks[0])])
        deadline = time.time() + 30
        while os.path.exists(recording):
            self.assertLess(time.time(), deadline, "the recording stayed after its clip was registered")
            time.sleep(0.5)


if __name__ == "__main__":
    unittest.main()
