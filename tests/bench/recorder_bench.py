"""The recorder's cost to a game and what it gets of it (run by scripts/bench-recorder on a 1920x1080 display).

For each output (720p30, 1080p30, 1080p60) the stand-in game paints 60 distinct moments a second for the
run's length, first alone, then while the bundled recorder records it as the program launches it.
Printed per output: the CPU cores the recorder and its ffmpeg use (host CPU time / wall time), the
distinct game moments per second the file holds (read from the stand-in's timecode), the frames that
repeat the moment before them, and the game's own frame rate alone and beside the recorder.
With --x264 PRESET:THREADS,... each output is also recorded by the recorder's own ffmpeg command line (as
its log gives it) with x264 at those settings instead (THREADS 0: x264's own choice), started directly, so
the settings compare in the same run on the same load.
A benchmark, not a test: it prints figures and never fails on them."""
import argparse
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import timecode  # noqa: E402
from vorlix_e2e import RecorderTree, StandIn, wine, windows_path  # noqa: E402

OUTPUTS = [("720p30", 1280, 720, 30), ("1080p30", 1920, 1080, 30), ("1080p60", 1920, 1080, 60)]
HZ = os.sysconf("SC_CLK_TCK")


def cpu_ticks(marker, name):
    """Host CPU ticks of every process whose command line holds both marker and name."""
    total = 0
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                cmd = f.read().replace(b"\0", b" ").decode("latin-1")
            if marker not in cmd or name not in cmd:
                continue
            with open("/proc/%s/stat" % pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except (OSError, IndexError, ValueError):
            pass
    return total


def standin_frames(standin_args, seconds):
    """The stand-in alone for this long: its frame rate."""
    game = StandIn(fps=60)
    log = os.path.join(game.dir, "frames.txt")
    game.args += ["--frame-log", windows_path(log), "--exit-after", str(int(seconds * 1000))]
    game.start()
    game.wait(seconds + 30)
    with open(log) as f:
        frames, ms = (int(v) for v in f.read().split())
    game.stop()
    return frames * 1000.0 / ms


def file_figures(path):
    frames = timecode.read_frames(path)
    moments = [f.ms for f in frames if f.ms is not None]
    repeats = sum(1 for a, b in zip(moments, moments[1:]) if a == b)
    span = (frames[-1].pts - frames[0].pts) if len(frames) > 1 else 0
    return {"moments": len(set(moments)) / span if span else 0, "repeats": repeats, "frames": len(frames)}


def with_x264(command, preset, threads, ffmpeg, output):
    """The recorder's ffmpeg command line with other x264 settings, another ffmpeg.exe and output file."""
    command = ffmpeg + " " + command.strip().split(" ", 1)[1]
    command = re.sub(r"-preset \S+", "-preset %s" % preset + (" -threads %d" % threads if threads else ""), command)
    return re.sub(r"-f mp4 \S+$", lambda _: "-f mp4 " + output, command.strip())


def record(name, cx, cy, fps, seconds, x264=None, command=None):
    game = StandIn(fps=60)
    log = os.path.join(game.dir, "frames.txt")
    # It ends by itself a little after the recording, and writes its frame count as it does.
    game.args += ["--frame-log", windows_path(log), "--exit-after", str(int((seconds + 20) * 1000))]
    game.start()
    tree = RecorderTree(game.title, profile={"CaptureSource": "auto"})
    profile = os.path.join(tree.roaming, "vorlix", "basic", "profiles", "gamer", "basic.ini")
    with open(profile, "rb") as f:
        text = f.read().decode("ascii")
    text = (text.replace("OutputCX=1280", "OutputCX=%d" % cx).replace("OutputCY=720", "OutputCY=%d" % cy)
            .replace("FPSCommon=30", "FPSCommon=%d" % fps).replace("BaseCX=1280", "BaseCX=1920")
            .replace("BaseCY=800", "BaseCY=1080"))
    with open(profile, "wb") as f:
        f.write(text.encode("ascii"))
    marker = os.path.basename(tree.root)
    if command:
        # The recorder's ffmpeg, started as the recorder starts it but with other x264 settings.
        runlog = os.path.join(tree.root, "x264.log")
        out = windows_path(os.path.join(tree.videos, "bench.mp4"))
        line = with_x264(command, x264[0], x264[1], windows_path(os.path.join(tree.root, "app", "ffmpeg.exe")), out)
        errf = open(runlog, "wb")
        proc = subprocess.Popen([wine()] + line.split(" "), cwd=tree.recorder_dir, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=errf, env=tree.env)
        deadline = time.time() + 30
        while time.time() < deadline:
            with open(runlog, "rb") as f:
                if b"start:" in f.read():
                    break
            time.sleep(0.1)
    else:
        proc = tree.start("bench")
    # CPU and the game's frames are counted over the recording's steady part: from the encoder's first
    # picture for the run's length.
    deadline = time.time() + 30
    while not command and "start:" not in tree.ffmpeg_log() and time.time() < deadline:
        time.sleep(0.1)
    # Under Wine the recorder's command line holds no path (cmd starts it by name), the encoder's does.
    rec0, enc0 = cpu_ticks("--file_name bench", "obs32.exe"), cpu_ticks(marker, "ffmpeg.exe")
    t0 = time.time()
    time.sleep(seconds)
    rec1, enc1 = cpu_ticks("--file_name bench", "obs32.exe"), cpu_ticks(marker, "ffmpeg.exe")
    wall = time.time() - t0
    if command:
        # Under Wine a Linux pipe on its stdin does not reach ffmpeg's keyboard reading; the file is
        # fragmented, and what is written up to the end is readable.
        subprocess.run([wine(), "taskkill", "/f", "/im", "ffmpeg.exe"], capture_output=True, timeout=60)
        proc.wait(60)
        errf.close()
    else:
        subprocess.run([wine(), "taskkill", "/im", "obs32.exe"], capture_output=True, timeout=60)
        proc.wait(60)
    recorder_command = None
    for line in tree.log().splitlines():
        if line.find("ffmpeg: ") >= 0 and " -c:v libx264 " in line:
            recorder_command = line[line.find("ffmpeg: ") + 8:]
    try:
        game.wait(seconds + 60)
    except subprocess.TimeoutExpired:
        pass
    game_fps = None
    if os.path.exists(log):
        with open(log) as f:
            frames, ms = (int(v) for v in f.read().split())
        game_fps = frames * 1000.0 / ms
    game.stop()
    path = os.path.join(tree.videos, "bench.mp4")
    figures = file_figures(path)
    if os.environ.get("BENCH_KEEP"):
        print("  kept %s" % path)
    else:
        tree.remove()
    return dict(figures, recorder=(rec1 - rec0) / HZ / wall, ffmpeg=(enc1 - enc0) / HZ / wall, fps=fps,
                game_fps=game_fps, command=recorder_command)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--seconds", type=float, default=20)
    ap.add_argument("--rounds", type=int, default=1)
    ap.add_argument("--only", help="one of " + ", ".join(o[0] for o in OUTPUTS))
    ap.add_argument("--x264", help="x264 settings to compare, PRESET:THREADS,... (e.g. ultrafast:0,superfast:2)")
    args = ap.parse_args()
    variants = [(v.split(":")[0], int(v.split(":")[1]) if ":" in v else 0) for v in args.x264.split(",")] if args.x264 else []
    print("%-8s %-5s %-16s %9s %9s %14s %14s %11s %11s" % ("output", "round", "x264", "recorder", "ffmpeg",
                                                            "moments/s", "repeated", "game alone", "game+rec"))
    for rnd in range(args.rounds):
        alone = standin_frames([], args.seconds)
        for name, cx, cy, fps in OUTPUTS:
            if args.only and name != args.only:
                continue
            r = record(name, cx, cy, fps, args.seconds)
            preset = re.search(r"-preset (\S+)", r["command"] or "")
            rows = [("as built: " + (preset.group(1) if preset else "?"), r)]
            for v in variants if r["command"] else []:
                rows.append(("%s:%d" % v, record(name, cx, cy, fps, args.seconds, v, r["command"])))
            for label, r in rows:
                print("%-8s %-5d %-16s %6.2f co %6.2f co %8.1f of %-3d %6d of %-5d %7.1f fps %7.1f fps" % (
                    name, rnd + 1, label, r["recorder"], r["ffmpeg"], r["moments"], r["fps"], r["repeats"],
                    r["frames"], alone, r["game_fps"] or 0), flush=True)


if __name__ == "__main__":
    main()
