#!/usr/bin/env python3
"""The headless command in WebAssembly under Node against the native one: for every shipped
scene (and every scripted input the content ships for it, content/<Scene>*.input), the same
dump and the same screenshot, byte for byte.

The one thing left out of the comparison is the network check's answer in the log: web requests
are answered by the wall clock, not by game time, on either build, so whether and in which
frame the answer comes within a run of a few milliseconds is not the game's to decide.

usage: node_runs.py NATIVE_KESTRANE NODE_KESTRANE_JS CONTENT_DIR [FRAMES]"""
import glob
import json
import os
import subprocess
import sys
import tempfile


def masked(path):
    with open(path) as f:
        dump = json.load(f)
    if "log" in dump:
        dump["log"] = [e for e in dump["log"] if not str(e.get("text", "")).startswith("Network ")]
    return dump


def main():
    native, node_js, content = sys.argv[1], sys.argv[2], os.path.abspath(sys.argv[3])
    frames = sys.argv[4] if len(sys.argv) > 4 else "120"
    scenes = sorted(os.path.splitext(os.path.basename(p))[0] for p in glob.glob(os.path.join(content, "scenes", "*.json")))
    runs = []
    for scene in scenes:
        runs.append((scene, None))
        for f in sorted(glob.glob(os.path.join(content, glob.escape(scene) + "*.input"))):
            runs.append((scene, f))
    passed = failed = 0
    with tempfile.TemporaryDirectory() as tmp:
        for scene, script in runs:
            name = scene + ("" if script is None else " with " + os.path.basename(script))
            out = {}
            for side, command in (("native", [native]), ("wasm", ["node", node_js])):
                dump, shot = os.path.join(tmp, side + ".json"), os.path.join(tmp, side + ".png")
                args = command + ["run", scene, "--content", content, "--frames", frames, "--dump", dump, "--screenshot", shot]
                if script:
                    args += ["--input", script]
                # Each side starts from empty stores of its own.
                data = os.path.join(tmp, name.replace(" ", "_") + "-" + side)
                env = dict(os.environ, XDG_DATA_HOME=data, XDG_CACHE_HOME=data)
                r = subprocess.run(args, capture_output=True, text=True, timeout=600, env=env)
                if r.returncode != 0:
                    out[side] = None
                    print(f"FAIL {name}: {side} exited {r.returncode}: {r.stderr[-400:]}")
                    continue
                with open(shot, "rb") as f:
                    out[side] = (masked(dump), f.read())
            if out.get("native") is None or out.get("wasm") is None:
                failed += 1
                continue
            problems = []
            if out["native"][0] != out["wasm"][0]:
                problems.append("dumps differ")
            if out["native"][1] != out["wasm"][1]:
                problems.append("screenshots differ")
            if problems:
                failed += 1
                print(f"FAIL {name}: " + ", ".join(problems))
            else:
                passed += 1
                print(f"ok   {name}: same dump and screenshot after {frames} frames")
    print(f"node runs: {passed} passed, {failed} failed")
    return 1 if failed or not passed else 0


if __name__ == "__main__":
    sys.exit(main())
