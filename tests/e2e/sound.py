"""Sound for the scenarios: a private PulseAudio sound server for the Windows programs under Wine, and
the reading of a tone out of recorded samples (pure Python: the level and the strongest frequency).

    with PrivateSoundServer() as pulse:          # pulse.env goes into the Wine programs' environment
        game = StandIn(tone=1000, env=pulse.env).start()
        samples = pulse.record_output(1.5)        # what the programs played, mono 48 kHz
        level_dbfs(samples), dominant_frequency(samples)

    sync_offsets(path)   # a recording of a stand-in with tone_pulse: how far the sound lies off the picture

The machine's own configuration never starts a sound server by itself (scripts/setup turns autospawn
off), so programs outside such a block have no sound output, as on a machine without sound hardware."""
import array
import math
import os
import shutil
import subprocess
import tempfile
import threading
import time

import timecode

RATE = 48000


class PrivateSoundServer:
    """pulseaudio on a socket of its own with one null output ("game"); its monitor hears what plays.
    Windows programs see the output as "Game" and its monitor as the capture endpoint MONITOR.

    The output never rewinds: a null output that rewinds when a capture joins hands that capture what it
    plays 0.1-0.2 s late, for good, whenever the sound began before the capture (a recorder started
    while the game already plays, or restarted); a system's own loopback has no such delay."""

    MONITOR = "Monitor of Game"
    MICROPHONE = "Microphone"

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="vorlix-pulse-")
        self.socket = os.path.join(self.dir, "native")
        self.env = {"PULSE_SERVER": "unix:" + self.socket}
        self.process = None
        self.players = []

    def start(self, timeout=10):
        script = os.path.join(self.dir, "server.pa")
        with open(script, "w") as f:
            f.write("load-module module-native-protocol-unix auth-anonymous=1 socket=%s\n" % self.socket)
            f.write("load-module module-null-sink sink_name=game rate=%d norewinds=1 sink_properties=device.description=Game\n"
                    % RATE)
            f.write("set-default-sink game\n")
            # A stand-in microphone: what is played into the "mic" output is what its capture side hears.
            f.write("load-module module-null-sink sink_name=mic rate=%d sink_properties=device.description=Mic\n"
                    % RATE)
            f.write("load-module module-remap-source master=mic.monitor source_name=microphone "
                    "source_properties=device.description=Microphone\n")
            f.write("set-default-source microphone\n")
        env = dict(os.environ, HOME=self.dir, PULSE_RUNTIME_PATH=os.path.join(self.dir, "run"),
                   PULSE_STATE_PATH=os.path.join(self.dir, "state"))
        self.log = open(os.path.join(self.dir, "server.log"), "wb")
        self.process = subprocess.Popen(["pulseaudio", "-n", "-F", script, "--daemonize=no", "--exit-idle-time=-1",
                                         "--disable-shm=yes", "--use-pid-file=no", "--log-target=stderr"],
                                        env=env, stdout=self.log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        deadline = time.time() + timeout
        while not self._answers():
            if self.process.poll() is not None or time.time() > deadline:
                self.stop()
                raise AssertionError("the sound server did not start")
            time.sleep(0.1)
        return self

    def _answers(self):
        r = subprocess.run(["pactl", "info"], env=dict(os.environ, **self.env), capture_output=True)
        return r.returncode == 0

    def _pactl(self, *args):
        return subprocess.run(["pactl"] + list(args), env=dict(os.environ, **self.env), capture_output=True,
                              text=True, check=True).stdout

    def unplug(self):
        """The game output goes away with its monitor, as a headset that is pulled out; the server stays."""
        for line in self._pactl("list", "short", "modules").splitlines():
            fields = line.split("\t")
            if len(fields) > 2 and fields[1] == "module-null-sink" and "sink_name=game " in fields[2] + " ":
                self._pactl("unload-module", fields[0])
                return
        raise AssertionError("the game output is not loaded")

    def plug_back(self):
        """The game output comes back, under the same name, and is the default output again."""
        self._pactl("load-module", "module-null-sink", "sink_name=game", "rate=%d" % RATE, "norewinds=1",
                    "sink_properties=device.description=Game")
        self._pactl("set-default-sink", "game")

    def record_output(self, seconds):
        """What is played on the server during the next seconds: mono 16-bit samples at RATE."""
        want = int(seconds * RATE) * 2
        rec = subprocess.Popen(["parec", "-d", "game.monitor", "--format=s16le", "--rate=%d" % RATE, "--channels=1",
                                "--raw", "--latency-msec=20"], env=dict(os.environ, **self.env),
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        data = b""
        deadline = time.time() + seconds + 5
        while len(data) < want and time.time() < deadline:
            chunk = rec.stdout.read1(want - len(data))
            if not chunk:
                break
            data += chunk
        rec.kill()
        rec.wait()
        rec.stdout.close()
        samples = array.array("h")
        samples.frombytes(data[:len(data) // 2 * 2])
        return samples

    def listen(self):
        """Starts hearing what the output plays, as a listener in the room would, until the returned
        capture's stop(): the game's sound with whatever lag its own playback gathers on the way out."""
        return OutputCapture(self.env).start()

    def speak_into_microphone(self, hz, seconds=30):
        """Plays a tone into the stand-in microphone (the default capture endpoint) in the background."""
        samples = array.array("h", (int(16000 * math.sin(2 * math.pi * hz * i / RATE)) for i in range(RATE)))
        data = samples.tobytes() * int(seconds)
        player = subprocess.Popen(["pacat", "--playback", "--device=mic", "--format=s16le", "--rate=%d" % RATE,
                                   "--channels=1", "--latency-msec=20"], env=dict(os.environ, **self.env),
                                  stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def feed():
            try:
                player.stdin.write(data)
                player.stdin.close()
            except (BrokenPipeError, ValueError):
                pass

        threading.Thread(target=feed, daemon=True).start()
        self.players.append(player)
        return player

    def stop(self):
        for player in getattr(self, "players", []):
            if player.poll() is None:
                player.kill()
            player.wait()
            try:
                player.stdin.close()
            except (BrokenPipeError, ValueError, OSError):
                pass
        self.players = []
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if self.process:
            self.log.close()
        self.process = None
        shutil.rmtree(self.dir, ignore_errors=True)

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()


class OutputCapture:
    """What the game output plays, on the output's own sample clock (a null output plays in step with the
    system clock), with the Unix time of its first sample."""

    LATENCY_MS = 20

    def __init__(self, env):
        self.env = env
        self.chunks = []
        self.first_at = None

    def start(self):
        self.process = subprocess.Popen(["parec", "-d", "game.monitor", "--format=s16le", "--rate=%d" % RATE,
                                         "--channels=1", "--raw", "--latency-msec=%d" % self.LATENCY_MS],
                                        env=dict(os.environ, **self.env), stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL)
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()
        return self

    def _read(self):
        while True:
            chunk = self.process.stdout.read1(65536)
            if not chunk:
                return
            if self.first_at is None:
                # The first chunk arrives once it is whole, about a latency after its first sample played.
                self.first_at = time.time() - max(len(chunk) / 2 / RATE, self.LATENCY_MS / 1000.0)
            self.chunks.append(chunk)

    def stop(self):
        """The samples heard (mono 16-bit at RATE)."""
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        self.thread.join(10)
        if not self.process.stdout.closed:
            self.process.stdout.close()
        data = b"".join(self.chunks)
        samples = array.array("h")
        samples.frombytes(data[:len(data) // 2 * 2])
        return samples

    def played_lags(self, samples, standin, pulse_ms):
        """{second of the game's clock: how many ms after that second began its pulse was played}."""
        lags = {}
        for t in pulse_onsets(samples, length=pulse_ms / 1000.0):
            ms = (self.first_at + t - standin.started) * 1000
            second = round(ms / 1000)
            lags[second] = ms - second * 1000
        return lags


def level_dbfs(samples):
    """RMS level against full scale (a full-scale sine is -3 dBFS); -inf for silence."""
    if not samples:
        return float("-inf")
    rms = math.sqrt(sum(s * s for s in samples) / len(samples)) / 32768.0
    return 20 * math.log10(rms) if rms > 0 else float("-inf")


def _power(samples, hz, rate):
    # Goertzel: the power of one frequency over the whole block.
    k = 2 * math.cos(2 * math.pi * hz / rate)
    s1 = s2 = 0.0
    for x in samples:
        s1, s2 = x + k * s1 - s2, s1
    return s1 * s1 + s2 * s2 - k * s1 * s2


def tone_power_dbfs(samples, hz, rate=RATE):
    """The level of one frequency in the samples, against a full-scale sine of it (0 dBFS)."""
    if not samples:
        return float("-inf")
    p = _power(samples, hz, rate)
    amplitude = 2 * math.sqrt(max(p, 0.0)) / len(samples) / 32768.0
    return 20 * math.log10(amplitude) if amplitude > 0 else float("-inf")


def dominant_frequency(samples, rate=RATE, low=50, high=4000, block=4800):
    """The strongest frequency in [low, high] Hz, to within one bin (rate/block: 10 Hz by default), read
    from the middle block of the samples."""
    start = max(0, len(samples) // 2 - block // 2)
    part = samples[start:start + block]
    if len(part) < block:
        return None
    step = rate / block
    best = max(range(int(low / step), int(high / step) + 1), key=lambda b: _power(part, b * step, rate))
    return best * step


def audio_samples(path, start=None, duration=None):
    """The sound of a video, mono 16-bit at RATE. Read whole, sample 0 is at the file's time 0 (silence
    fills up to the sound's first sample), on the timeline timecode.read_frames gives the pictures."""
    cmd = ["ffmpeg", "-v", "error", "-nostdin"]
    if start is None and duration is None:
        cmd += ["-copyts", "-i", path, "-af", "aresample=async=1:first_pts=0"]
    else:
        if start is not None:
            cmd += ["-ss", "%g" % start]
        if duration is not None:
            cmd += ["-t", "%g" % duration]
        cmd += ["-i", path]
    cmd += ["-vn", "-ac", "1", "-ar", str(RATE), "-f", "s16le", "-"]
    data = subprocess.run(cmd, capture_output=True, check=True).stdout
    samples = array.array("h")
    samples.frombytes(data[:len(data) // 2 * 2])
    return samples


def pulse_onsets(samples, rate=RATE, block=240, floor_dbfs=-30, quiet=0.3, length=None):
    """The times (s) at which a sound begins after at least `quiet` seconds below the floor, to the
    5 ms block. With length (s): only sounds that last that long, within 40 ms (a pulse whose start is
    missing, as where a recording's sound begins, is shorter)."""
    runs, quiet_blocks, need = [], 0, int(quiet * rate / block)
    for i in range(0, len(samples) - block, block):
        if level_dbfs(samples[i:i + block]) > floor_dbfs:
            if quiet_blocks >= need:
                runs.append([i / rate, 0.0])
            if runs:
                runs[-1][1] = (i + block) / rate - runs[-1][0]
            quiet_blocks = 0
        else:
            quiet_blocks += 1
    return [at for at, lasted in runs if length is None or abs(lasted - length) <= 0.04]


def sync_offsets(path, pulse_ms=200, by_second=False):
    """A video of the stand-in game playing its tone with tone_pulse: for each pulse that begins in its
    sound, (time in the file, offset in ms), the offset being how much later the pulse begins than the
    whole second of the game's clock that the picture shows there (positive: the sound comes late).
    The picture's clock at a moment is read from the frames within half a second of it (the median),
    new pictures only: where the picture stood still (a game that stalled while the recorder started),
    it tells nothing of the moment, and a pulse there is skipped. by_second: {second of the game's clock:
    offset} instead."""
    samples = audio_samples(path)
    frames, last = [], None
    for f in timecode.read_frames(path):
        if f.ms is not None and f.ms != last:
            frames.append(f)
            last = f.ms
    out = []
    for t in pulse_onsets(samples, length=pulse_ms / 1000.0):
        near = sorted(f.ms - f.pts * 1000 for f in frames if abs(f.pts - t) <= 0.5)
        if len(near) < 5:
            continue
        at = t * 1000 + near[len(near) // 2]
        out.append((t, (at + 500) % 1000 - 500, round(at / 1000)))
    if by_second:
        return {second: offset for _, offset, second in out}
    return [(t, offset) for t, offset, _ in out]
