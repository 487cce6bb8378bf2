"""How far the recorder's sound drifts from its picture over a long recording (run by scripts/bench-sound-drift).

The stand-in game plays a 200 ms pulse of 1 kHz at each whole second of its timecode into a private sound
server; the recorder records the game's window and that output's monitor for the run's length, while busy
processes load the machine. For each pulse, its offset from the picture (sound.sync_offsets) less the lag
the output itself played it with (the stand-in's own output falls behind its clock under load, which the
recorder rightly records): what is left is the recorder's own error. A line through those offsets against
the recording's time gives the drift rate, printed in ms per hour next to the first and last minutes'
medians. A measurement, not a test: it prints figures and fails only when it cannot read them."""
import argparse
import multiprocessing
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import sound  # noqa: E402
import timecode  # noqa: E402
from vorlix_e2e import RecorderTree, StandIn, wine  # noqa: E402

PULSE_MS = 200


def pulses(path):
    """[(time in the file, offset ms, second of the game's clock)] of every pulse read, as
    sound.sync_offsets reads them."""
    samples = sound.audio_samples(path)
    frames, last = [], None
    for f in timecode.read_frames(path):
        if f.ms is not None and f.ms != last:
            frames.append(f)
            last = f.ms
    out, lo = [], 0
    for t in sound.pulse_onsets(samples, length=PULSE_MS / 1000.0):
        while lo < len(frames) and frames[lo].pts < t - 0.5:
            lo += 1
        near = sorted(f.ms - f.pts * 1000 for f in frames[lo:lo + 80] if abs(f.pts - t) <= 0.5)
        if len(near) < 5:
            continue
        at = t * 1000 + near[len(near) // 2]
        out.append((t, (at + 500) % 1000 - 500, round(at / 1000)))
    return out


def busy():
    x = 0
    while True:
        x = (x * 1103515245 + 12345) & 0xFFFFFFFF


def fit(points):
    """Least-squares slope and intercept of [(x, y)]."""
    n = len(points)
    mx = sum(x for x, _ in points) / n
    my = sum(y for _, y in points) / n
    sxx = sum((x - mx) ** 2 for x, _ in points)
    sxy = sum((x - mx) * (y - my) for x, y in points)
    slope = sxy / sxx
    return slope, my - slope * mx


def robust_slope(points):
    """Theil-Sen: the median of the slopes between every two points at least a minute apart; single pulses
    read off by a late picture on a loaded machine do not tilt it."""
    slopes = [(y2 - y1) / (x2 - x1) for i, (x1, y1) in enumerate(points) for x2, y2 in points[i + 1:] if x2 - x1 >= 60]
    return median(slopes) if slopes else float("nan")


def median(values):
    s = sorted(values)
    return s[len(s) // 2] if s else float("nan")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--seconds", type=float, default=600)
    ap.add_argument("--load", type=int, default=2, help="busy processes beside the game and the recorder")
    ap.add_argument("--keep", action="store_true", help="keep the recording and print where it is")
    args = ap.parse_args()

    loaders = [multiprocessing.Process(target=busy, daemon=True) for _ in range(args.load)]
    with sound.PrivateSoundServer() as pulse:
        tree = RecorderTree("VorlixStandIn Drift", profile={"CaptureSource": "auto",
                                                            "TestOnlySoundEndpoint": sound.PrivateSoundServer.MONITOR},
                            env=pulse.env)
        game = StandIn(title="VorlixStandIn Drift", tone=1000, tone_pulse=PULSE_MS, env=pulse.env).start()
        listener = pulse.listen()
        for p in loaders:
            p.start()
        recorder = tree.start("drift")
        began = time.time()
        load0 = os.getloadavg()[0]
        time.sleep(args.seconds)
        load1 = os.getloadavg()[0]
        subprocess.run([wine(), "taskkill", "/im", "obs32.exe"], capture_output=True, timeout=60)
        recorder.wait(60)
        for p in loaders:
            p.terminate()
        heard = listener.played_lags(listener.stop(), game, PULSE_MS)
        game.stop()
    path = os.path.join(tree.videos, "drift.mp4")
    if not os.path.exists(path):
        print(tree.log())
        sys.exit("no recording")
    read = pulses(path)
    # (time in the file, the recorder's own offset): the pulse's offset less the lag it was played with.
    own = [(t, o - heard[second]) for t, o, second in read if second in heard]
    recorded = [(t, o) for t, o, _ in read]
    if len(own) < 20:
        print(tree.log())
        sys.exit("only %d pulses read" % len(own))
    slope, _ = fit(own)
    first = [o for t, o in own if t < 60]
    last = [o for t, o in own if t > own[-1][0] - 60]
    raw_first = [o for t, o in recorded if t < 60]
    raw_last = [o for t, o in recorded if t > recorded[-1][0] - 60]
    print("recorded %.0f s (%d pulses read of about %.0f), load average %.1f at the start, %.1f at the end, %d busy "
          "processes" % (time.time() - began, len(own), args.seconds, load0, load1, args.load))
    print("the sound against the picture as recorded:  first minute median %+.0f ms, last minute %+.0f ms"
          % (median(raw_first), median(raw_last)))
    print("the output's own lag when it played:        first minute median %+.0f ms, last minute %+.0f ms"
          % (median([heard[s] for t, _, s in read if s in heard and t < 60]),
             median([heard[s] for t, _, s in read if s in heard and t > own[-1][0] - 60])))
    print("the recorder's own offset:                  first minute median %+.0f ms, last minute %+.0f ms, "
          "range %+.0f..%+.0f ms" % (median(first), median(last), min(o for _, o in own), max(o for _, o in own)))
    robust = robust_slope(own)
    print("drift of the recorder's own offset: %+.2f ms per minute, %+.1f ms per hour (least squares through %d "
          "pulses); %+.2f ms per minute, %+.1f ms per hour (median of the slopes between pulses a minute or more "
          "apart)" % (slope * 60, slope * 3600, len(own), robust * 60, robust * 3600))
    if args.keep:
        print("kept", path)
    else:
        tree.remove()


if __name__ == "__main__":
    main()
