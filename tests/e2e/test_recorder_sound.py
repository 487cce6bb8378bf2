"""The recorder puts the game's sound into the recording: read from the system's output (here the
monitor of a private sound server, since Wine has no loopback), as an AAC track that a stream-copy cut
keeps, on the same clock as the picture."""
import os
import shutil
import subprocess
import tempfile
import time
import unittest

import sound
import timecode
from vorlix_e2e import RecorderTree, StandIn, wine

TITLE = "VorlixStandIn Sound"
# The stand-in paints 60 moments a second and the recording takes 30 pictures a second: on a loaded
# 2-core machine a grab comes up to about a third of a second late (measured).
HELD_AT_START_S = 0.5


def stream_durations(path):
    out = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "stream=codec_type,codec_name,duration",
                          "-of", "csv=p=0", path], capture_output=True, text=True, check=True).stdout
    # Lines of codec name, codec type, duration.
    return {line.split(",")[0]: float(line.split(",")[2]) for line in out.split() if line.count(",") == 2}


def onset(samples, rate=sound.RATE, block=240, floor_dbfs=-30):
    """The time (s) of the first 5 ms block louder than the floor."""
    for i in range(0, len(samples) - block, block):
        if sound.level_dbfs(samples[i:i + block]) > floor_dbfs:
            return i / rate
    return None


def longest_hold(frames, within):
    """The longest time (s) one moment of the game stays in the picture in the file's first `within` seconds:
    from the frame where it first shows to the next frame that shows another."""
    longest, run = 0.0, None
    for f in frames:
        if f.pts > within:
            break
        if run is not None and f.ms != run.ms:
            longest = max(longest, f.pts - run.pts)
        if run is None or f.ms != run.ms:
            run = f
    return longest


class RecorderGameSound(unittest.TestCase):
    def test_the_games_tone_is_in_the_recording_and_in_a_cut_on_the_pictures_clock(self):
        with sound.PrivateSoundServer() as pulse:
            tree = RecorderTree(TITLE, profile={"CaptureSource": "auto",
                                                "TestOnlySoundEndpoint": sound.PrivateSoundServer.MONITOR},
                                env=pulse.env)
            self.addCleanup(tree.remove)
            game = StandIn(title=TITLE, pos=(200, 150), env=pulse.env)
            self.addCleanup(game.stop)
            game.start()
            recorder = tree.start("sound")
            self.addCleanup(lambda: recorder.poll() is None and recorder.kill())
            time.sleep(2.5)
            # The game's sound begins while recording; a second, window-less stand-in plays it, so its
            # first samples' moment is known on the same wall clock as the picture's timecode.
            tone = StandIn(title="VorlixStandIn Tone", pos=(-3000, -3000), size=(64, 64), tone=1000, env=pulse.env)
            self.addCleanup(tone.stop)
            tone.start()
            time.sleep(3)
            subprocess.run([wine(), "taskkill", "/im", "obs32.exe"], capture_output=True, timeout=30)
            self.assertEqual(recorder.wait(20), 0)
            log = tree.log()
            path = os.path.join(tree.videos, "sound.mp4")
            self.assertTrue(os.path.exists(path), log + tree.ffmpeg_log()[-3000:])

        self.assertIn('game sound: capture endpoint "%s"' % sound.PrivateSoundServer.MONITOR, log)
        self.assertIn("ms after the first picture; as much silence goes first", log)
        streams = stream_durations(path)
        self.assertIn("aac", streams, streams)
        self.assertAlmostEqual(streams["aac"], streams["h264"], delta=0.25)

        samples = sound.audio_samples(path)
        begins = onset(samples)
        self.assertIsNotNone(begins, "no sound in the recording")
        loud = samples[int((begins + 0.5) * sound.RATE):int((begins + 2.0) * sound.RATE)]
        self.assertGreater(sound.level_dbfs(loud), -30)
        self.assertAlmostEqual(sound.dominant_frequency(loud), 1000, delta=10)
        self.assertLess(sound.level_dbfs(samples[:int(max(0.0, begins - 0.3) * sound.RATE)]), -50,
                        "sound before the tone began")

        every = timecode.read_frames(path)
        frames = [f for f in every if f.ms is not None]
        self.assertGreater(len(frames), 60)
        # The recording opens on the game as it moves. ffmpeg opens its inputs one after the other and took no
        # picture past its first while it waited on the sound's pipe (ffmpeg 5: for the first sound, which
        # the recorder held back up to a second; ffmpeg 7: for seconds of sound): the second picture
        # stood for a second.
        held = longest_hold(every, 2.0)
        print("\n  the longest a picture stands in the first 2 s: %.3f s" % held)
        self.assertIsNotNone(every[0].ms, "the first frame does not show the game")
        self.assertLess(held, HELD_AT_START_S, log)
        # Where the picture says the tone began: the frame time at which the game's clock read the tone's
        # first moment, from a line through the decoded frames.
        tone_wall = tone.wall_clock(tone.tone_from())
        first = frames[0]
        expected = first.pts + (tone_wall - game.wall_clock(first.ms))
        offset = begins - expected
        print("\n  audio onset %.3f s in the file, the picture's moment %.3f s: audio-to-video offset %+.0f ms"
              % (begins, expected, offset * 1000))
        self.assertLess(abs(offset), 0.1)

        # A cut by stream copy keeps the sound.
        cut_dir = tempfile.mkdtemp(prefix="vorlix-cut-")
        self.addCleanup(shutil.rmtree, cut_dir, True)
        cut = os.path.join(cut_dir, "cut.mp4")
        subprocess.run(["ffmpeg", "-v", "error", "-nostdin", "-ss", "%g" % (begins + 0.5), "-i", path, "-t", "1.5",
                        "-c:v", "copy", "-c:a", "copy", cut], check=True)
        kept = sound.audio_samples(cut)
        self.assertGreater(sound.level_dbfs(kept), -30)
        self.assertAlmostEqual(sound.dominant_frequency(kept), 1000, delta=10)

    def test_an_output_unplugged_mid_run_leaves_silence_on_the_clock_and_its_return_is_recorded_again(self):
        pulse = sound.PrivateSoundServer().start()
        self.addCleanup(pulse.stop)
        tree = RecorderTree(TITLE, profile={"TestOnlySoundEndpoint": sound.PrivateSoundServer.MONITOR},
                            env=pulse.env)
        self.addCleanup(tree.remove)
        game = StandIn(title=TITLE, env=pulse.env)
        self.addCleanup(game.stop)
        game.start()
        # The sound before the loss comes from a window-less stand-in that ends with it: the sound server
        # moves a stream whose output went away to another one, and back when the output returns.
        before = StandIn(title="VorlixStandIn Tone Before", pos=(-3000, -3000), size=(64, 64), tone=1000,
                         env=pulse.env)
        self.addCleanup(before.stop)
        before.start()
        recorder = tree.start("lost")
        self.addCleanup(lambda: recorder.poll() is None and recorder.kill())
        time.sleep(3)
        pulse.unplug()  # the headset pulled out: its sound and the game's stream on it are gone
        lost_at = time.time()
        before.stop()
        time.sleep(3)
        pulse.plug_back()
        back_at = time.time()
        deadline = time.time() + 10
        while "recording again" not in tree.log() and time.time() < deadline:
            time.sleep(0.1)
        # A new sound on the returned output, at another pitch, so nothing of the first can pass for it.
        tone = StandIn(title="VorlixStandIn Tone", pos=(-3000, -3000), size=(64, 64), tone=600, env=pulse.env)
        self.addCleanup(tone.stop)
        tone.start()
        time.sleep(3)
        subprocess.run([wine(), "taskkill", "/im", "obs32.exe"], capture_output=True, timeout=30)
        self.assertEqual(recorder.wait(20), 0)
        path = os.path.join(tree.videos, "lost.mp4")
        streams = stream_durations(path)
        log = tree.log()
        self.assertIn("silence until it or another one can be recorded", log)
        self.assertIn("recording again", log)
        self.assertEqual(set(streams), {"h264", "aac"}, log)
        self.assertAlmostEqual(streams["aac"], streams["h264"], delta=0.25, msg=log)
        frames = [f for f in timecode.read_frames(path) if f.ms is not None]
        self.assertGreater(game.wall_clock(frames[-1].ms), lost_at + 5, "the picture went on after the loss")

        # Wall-clock moments as times in the file, through the picture's timecode.
        first = frames[0]
        in_file = lambda wall: first.pts + (wall - game.wall_clock(first.ms))  # noqa: E731
        samples = sound.audio_samples(path)
        at = lambda t: int(t * sound.RATE)  # noqa: E731
        self.assertAlmostEqual(sound.dominant_frequency(samples[at(1.0):at(2.0)]), 1000, delta=10)
        self.assertLess(sound.level_dbfs(samples[at(in_file(lost_at) + 0.3):at(in_file(back_at))]), -50,
                        "silence while the output was gone")
        # The returned output's sound is there, at its pitch, where the picture puts it.
        after = at(in_file(back_at))
        begins = onset(samples[after:])
        self.assertIsNotNone(begins, "no sound after the output came back\n" + log)
        begins += after / sound.RATE
        heard = samples[at(begins + 0.3):at(begins + 1.3)]
        self.assertAlmostEqual(sound.dominant_frequency(heard), 600, delta=10)
        self.assertGreater(sound.level_dbfs(heard), -30)
        offset = begins - in_file(tone.wall_clock(tone.tone_from()))
        print("\n  after the output came back: audio-to-video offset %+.0f ms" % (offset * 1000))
        self.assertLess(abs(offset), 0.1)

    def test_game_sound_and_microphone_are_mixed_into_the_one_track(self):
        with sound.PrivateSoundServer() as pulse:
            tree = RecorderTree(TITLE, profile={"TestOnlySoundEndpoint": sound.PrivateSoundServer.MONITOR},
                                env=pulse.env)
            tree.write_scene(microphone=True)
            self.addCleanup(tree.remove)
            game = StandIn(title=TITLE, tone=1000, env=pulse.env)
            self.addCleanup(game.stop)
            game.start()
            pulse.speak_into_microphone(600)
            recorder = tree.start("mixed")
            self.addCleanup(lambda: recorder.poll() is None and recorder.kill())
            time.sleep(4)
            subprocess.run([wine(), "taskkill", "/im", "obs32.exe"], capture_output=True, timeout=30)
            self.assertEqual(recorder.wait(20), 0)
            log = tree.log()
        self.assertIn("microphone: ", log)
        self.assertIn('game sound: capture endpoint "%s"' % sound.PrivateSoundServer.MONITOR, log)
        path = os.path.join(tree.videos, "mixed.mp4")
        out = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "a", "-show_entries", "stream=index",
                              "-of", "csv=p=0", path], capture_output=True, text=True, check=True).stdout.split()
        self.assertEqual(len(out), 1, "one sound track")
        middle = sound.audio_samples(path, start=1.5, duration=1.0)
        game_level = sound.tone_power_dbfs(middle, 1000)
        voice_level = sound.tone_power_dbfs(middle, 600)
        elsewhere = sound.tone_power_dbfs(middle, 1700)
        print("\n  game tone %.1f dBFS, microphone tone %.1f dBFS, elsewhere %.1f dBFS"
              % (game_level, voice_level, elsewhere))
        # Both tones are played at about -6 dBFS; mixed, each keeps its own level (a mix scaled by the number
        # of sources would put both near -12 and halve the game's loudness whenever the microphone is on).
        self.assertGreater(game_level, -11, log)
        self.assertGreater(voice_level, -11, log)
        self.assertLess(elsewhere, -50)

    def test_without_a_sound_server_it_records_the_picture_and_says_why_there_is_no_sound(self):
        tree = RecorderTree(TITLE, profile={"TestOnlySoundEndpoint": sound.PrivateSoundServer.MONITOR},
                            env={"PULSE_SERVER": "unix:/nonexistent/native"})
        self.addCleanup(tree.remove)
        game = StandIn(title=TITLE)
        self.addCleanup(game.stop)
        game.start()
        recorder = tree.start("silent")
        self.addCleanup(lambda: recorder.poll() is None and recorder.kill())
        time.sleep(3)
        subprocess.run([wine(), "taskkill", "/im", "obs32.exe"], capture_output=True, timeout=30)
        self.assertEqual(recorder.wait(20), 0)
        log = tree.log()
        self.assertIn('game sound: no capture endpoint named "%s"' % sound.PrivateSoundServer.MONITOR, log)
        self.assertIn("recording without it", log)
        streams = stream_durations(os.path.join(tree.videos, "silent.mp4"))
        self.assertEqual(set(streams), {"h264"})
        self.assertGreater(streams["h264"], 1.5)


if __name__ == "__main__":
    unittest.main()
