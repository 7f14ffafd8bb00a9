#!/usr/bin/env python3
"""The leaderboard server on loopback, as players and forgers meet it: sign-in, runs recorded by
the real game accepted and ranked, tampered copies refused with the right code, boards read
back, a resent run counted once, bad requests answered and survived, kill -9 and a full disk
losing no accepted run, and (with --postgres) the same on a throwaway PostgreSQL that is also
restarted under load.

Usage: test_server.py --server BIN --game BIN [--postgres] [--faults]
Exit 77: PostgreSQL could not be started here (the line says why)."""
import argparse
import concurrent.futures
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from replay_file import Replay  # noqa: E402
import postgres_cluster  # noqa: E402

LEVEL1 = {"Level": 1, "MissionType": "SCORE", "TargetScore": 1670, "TimePlay": 55, "Stars": [2350, 2770]}
SKIP = 77


RUNNING = []  # servers to end whatever happens


class Server:
    def __init__(self, binary, db, *extra):
        self.args = [binary, "--listen", "127.0.0.1:0", "--db", db, "--signups-per-hour", "100000",
                     "--runs-per-minute", "100000", "--requests-per-minute", "1000000", *extra]
        self.start()

    def start(self):
        self.proc = subprocess.Popen(self.args, stdout=subprocess.PIPE, text=True)
        RUNNING.append(self.proc)
        line = self.proc.stdout.readline()
        assert line.startswith("listening on http://127.0.0.1:"), "server said: %r" % line
        self.base = line.split()[-1]

    def kill9(self):
        self.proc.send_signal(signal.SIGKILL)
        self.proc.wait()

    def stop(self):
        self.proc.send_signal(signal.SIGTERM)
        assert self.proc.wait(timeout=20) == 0, "SIGTERM ends the server cleanly (exit 0)"

    def call(self, method, path, body=None, token=None, headers=None):
        data = body if isinstance(body, (bytes, type(None))) else json.dumps(body).encode()
        req = urllib.request.Request(self.base + path, data=data, method=method, headers=headers or {})
        if token:
            req.add_header("Authorization", "Bearer " + token)
        try:
            with urllib.request.urlopen(req, timeout=60) as res:
                status, raw = res.status, res.read()
        except urllib.error.HTTPError as e:
            status, raw = e.code, e.read()
        try:
            return status, json.loads(raw)
        except ValueError:
            return status, raw

    def sign_up(self, name):
        status, body = self.call("POST", "/v1/players", {"name": name})
        assert status == 201 and body["name"] == name and body["token"], (status, body)
        return body["token"]


def record(game, work, seed, bot="expert", seconds=None):
    out = os.path.join(work, "run-%s-%d.fcr" % (bot or "idle", seed))
    cmd = [game, "--headless", "--data-dir", os.path.join(work, "data-%d" % seed), "--seed", str(seed),
           "--scene", "MainGame", "--level-def", json.dumps(LEVEL1), "--replay-out", out]
    cmd += ["--bot", bot] if bot else ["--seconds", str(seconds)]
    subprocess.run(cmd, check=True, stderr=subprocess.DEVNULL)
    with open(out, "rb") as f:
        return f.read()


def check(what, status, body, want_status, want_text=None):
    ok = status == want_status and (want_text is None or want_text in json.dumps(body))
    print(("ok:   " if ok else "FAIL: ") + what + " -> %d %s" % (status, json.dumps(body)[:160]))
    assert ok, what


def tampered(good, failed):
    def edit(data, change):
        r = Replay(data)
        change(r)
        return r.encode()
    return [
        ("score field edited", edit(good, lambda r: r.header["result"].update(score=r.header["result"]["score"] + 10)), 422, "points"),
        ("a tap moved by one frame", edit(good, lambda r: r.move_a_tap()), 422, "differs"),
        ("another seed", edit(good, lambda r: r.header.update(seed=r.header["seed"] + 1)), 422, None),
        ("another level definition", edit(good, lambda r: r.header["level"].update(TargetScore=100)), 422, "not the game's level"),
        ("a truncated file", good[:-7], 400, "bad replay"),
        ("a failed level claimed as a win", edit(failed, lambda r: r.header["result"].update(completed=True)), 422, "not completed"),
        ("not a replay at all", b"hello", 400, "bad replay"),
    ]


def suite(server, runs):
    a, b = server.sign_up("Ann"), server.sign_up("Bo b_2.")
    good, other, failed = runs["a"], runs["b"], runs["failed"]
    status, body = server.call("POST", "/v1/runs", good, a)
    check("a real run is accepted", status, body, 201, '"accepted": true')
    score_a = body["score"]
    check("the same run again counts once", *server.call("POST", "/v1/runs", good, a), 200, '"duplicate": true')
    check("another player's copy of it", *server.call("POST", "/v1/runs", good, b), 409, "another player")
    for what, data, code, text in tampered(good, failed):
        check("tampered: " + what, *server.call("POST", "/v1/runs", data, b), code, text)
    status, body = server.call("POST", "/v1/runs", other, b)
    check("the second player's own run", status, body, 201)
    score_b = body["score"]
    status, board = server.call("GET", "/v1/boards/levels/1", token=b)
    scores = [e["score"] for e in board["entries"]]
    check("level 1's board lists both, best first", status, board, 200)
    assert scores == sorted([score_a, score_b], reverse=True) and len(scores) == 2, board
    assert board["you"]["name"] == "Bo b_2." and board["you"]["rank"] == 1 + (score_a > score_b), board
    status, best = server.call("GET", "/v1/boards/best", token=a)
    check("the best board: level 1 for both, the first to reach it first", status, best, 200)
    assert [e["score"] for e in best["entries"]] == [1, 1] and best["entries"][0]["name"] == "Ann", best
    assert best["you"] == {"rank": 1, "name": "Ann", "score": 1}, best
    check("a board without a token has no \"you\"", *server.call("GET", "/v1/boards/best"), 200, '"you": null')
    check("a rename", *server.call("PATCH", "/v1/players/me", {"name": "Annie"}, a), 200, "Annie")
    check("a name with markup", *server.call("POST", "/v1/players", {"name": "<b>x</b>"}), 400, "name")
    check("a run without a token", *server.call("POST", "/v1/runs", good), 401, "sign in")
    check("a forged token", *server.call("POST", "/v1/runs", good, "0" * 32 + "." + "1" * 64), 401, "no player")
    check("a board of no number", *server.call("GET", "/v1/boards/levels/x"), 404, None)
    check("a bad limit", *server.call("GET", "/v1/boards/best?limit=1000"), 400, "limit")
    check("a JSON body that is not an object", *server.call("POST", "/v1/players", b"[1,"), 400, "JSON object")
    for bad in ["/%", "/%E0%A4%A", "/index.html%00.png", "/../etc/passwd", "/v1/%zz"]:
        status, _ = server.call("GET", bad)
        assert 400 <= status < 500, (bad, status)
    check("still alive after bad addresses", *server.call("GET", "/v1/health"), 200, "true")
    return a


def over_budget(server_bin, work, run, checks):
    """A run that needs more CPU than --cpu allows is refused, and the server goes on."""
    server = Server(server_bin, os.path.join(work, "budget.sqlite"), "--cpu", "0.005", "--checks", checks)
    check("a run over the CPU budget (%s)" % checks, *server.call("POST", "/v1/runs", run, server.sign_up("Slow")),
          422, "s of CPU")
    check("the server after it", *server.call("GET", "/v1/health"), 200, "true")
    server.stop()


def site_and_port(server_bin, work):
    """--site: the web build's files as the contract says; a busy port gives way to the next."""
    site = os.path.join(work, "site")
    os.makedirs(site)
    with open(os.path.join(site, "index.html"), "w") as f:
        f.write("<p>page</p>")
    with open(os.path.join(site, "index.html.gz"), "wb") as f:
        f.write(b"\x1f\x8bgz")
    with open(os.path.join(site, "game.0123abcd.wasm"), "wb") as f:
        f.write(b"\0asm")
    with open(os.path.join(work, "secret.txt"), "w") as f:
        f.write("secret")
    os.symlink(os.path.join(work, "secret.txt"), os.path.join(site, "out.txt"))
    with socket.socket() as taken:
        taken.bind(("127.0.0.1", 0))
        taken.listen()
        port = taken.getsockname()[1]
        proc = subprocess.Popen([server_bin, "--listen", "127.0.0.1:%d" % port, "--next-free-port", "--db",
                                 os.path.join(work, "site.sqlite"), "--site", site], stdout=subprocess.PIPE, text=True)
        RUNNING.append(proc)
        said = proc.stdout.readline() + proc.stdout.readline()
    assert "port %d is in use; using %d instead" % (port, port + 1) in said, said
    assert "listening on http://127.0.0.1:%d" % (port + 1) in said, said
    base = "http://127.0.0.1:%d" % (port + 1)

    def get(path, **headers):
        req = urllib.request.Request(base + path, headers=headers)
        try:
            with urllib.request.urlopen(req) as res:
                return res.status, res.headers, res.read()
        except urllib.error.HTTPError as e:
            return e.code, e.headers, e.read()
    status, headers, body = get("/")
    assert status == 200 and body == b"<p>page</p>" and headers["Cache-Control"] == "no-cache", (status, headers)
    assert headers["Vary"] == "Accept-Encoding" and headers["ETag"].startswith('"'), headers
    status, headers, body = get("/", **{"Accept-Encoding": "br, gzip"})
    assert status == 200 and headers["Content-Encoding"] == "gzip" and body == b"\x1f\x8bgz", headers
    assert get("/", **{"If-None-Match": headers["ETag"], "Accept-Encoding": "gzip"})[0] == 304
    status, headers, _ = get("/game.0123abcd.wasm")
    assert "immutable" in headers["Cache-Control"] and headers["Content-Type"] == "application/wasm", headers
    assert get("/out.txt")[0] == 404, "a symlink out of the site is not served"
    assert get("/index.html.gz/..")[0] in (400, 404)
    proc.send_signal(signal.SIGTERM)
    assert proc.wait(timeout=20) == 0
    print("ok:   the site: encodings, ETags and 304s, caching, no symlink out; a busy port said and skipped")


def kill_during_submissions(server, runs, work):
    """kill -9 while runs arrive from several players: every run answered 201 is there after."""
    players = [server.sign_up("Kill %d" % i) for i in range(len(runs))]
    accepted = []

    def send(i):
        status, _ = server.call("POST", "/v1/runs", runs[i], players[i])
        if status == 201:
            accepted.append(i)
        return status

    with concurrent.futures.ThreadPoolExecutor(len(runs)) as pool:
        futures = [pool.submit(send, i) for i in range(len(runs))]
        while len(accepted) < len(runs) // 2:
            time.sleep(0.01)
        server.kill9()
        for f in futures:
            try:
                f.result()
            except Exception:
                pass  # the connection went with the server
    server.start()
    for i in accepted:
        status, body = server.call("POST", "/v1/runs", runs[i], players[i])
        assert status == 200 and body.get("duplicate"), ("an accepted run was lost", i, status, body)
    print("ok:   kill -9 during %d submissions: all %d accepted runs are there after a restart" % (len(runs), len(accepted)))


def full_disk(server_bin, runs, work):
    """A full disk: clear 503s, nothing accepted lost, and the next run goes in once there is room."""
    mount = os.path.join(work, "small-disk")
    os.makedirs(mount)
    if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=1m", "tmpfs", mount], stderr=subprocess.DEVNULL).returncode:
        print("skip: full disk: cannot mount a small tmpfs here (not root?)")
        return
    try:
        server = Server(server_bin, os.path.join(mount, "board.sqlite"))
        players = [server.sign_up("Disk %d" % i) for i in range(len(runs))]
        accepted, full = [0, 1], 0
        for i in accepted:
            check("before the disk fills", *server.call("POST", "/v1/runs", runs[i], players[i]), 201)
        filler = os.path.join(mount, "filler")
        subprocess.run(["dd", "if=/dev/zero", "of=" + filler, "bs=4k"], stderr=subprocess.DEVNULL)
        for i, run in enumerate(runs[2:], 2):
            status, body = server.call("POST", "/v1/runs", run, players[i])
            if status == 201:
                accepted.append(i)
            else:
                assert status == 503 and "storage is full" in body["error"], (status, body)
                full += 1
        assert full, "the disk never filled"
        check("a full disk: the server still answers", *server.call("GET", "/v1/health"), 200, "true")
        os.remove(filler)
        for i, run in enumerate(runs):
            status, body = server.call("POST", "/v1/runs", run, players[i])
            assert status == (200 if i in accepted else 201), (i, status, body)
        print("ok:   a full disk: %d runs refused with 503, accepted after room was made, none lost" % full)
        server.stop()
    finally:
        subprocess.run(["umount", "-l", mount])


def postgres_restart(server, runs, cluster):
    """PostgreSQL restarted under load: 503s while it is down, then runs go in again unasked."""
    players = [server.sign_up("Restart %d" % i) for i in range(len(runs))]
    results = {}

    def send(i):
        for _ in range(300):
            status, body = server.call("POST", "/v1/runs", runs[i], players[i])
            results.setdefault(i, []).append(status)
            if status in (200, 201):
                return
            assert status == 503 and "unavailable" in body["error"], (status, body)
            time.sleep(0.1)
        raise AssertionError("run %d never went in after the restart" % i)
    with concurrent.futures.ThreadPoolExecutor(len(runs)) as pool:
        futures = [pool.submit(send, i) for i in range(len(runs))]
        cluster.restart()
        for f in futures:
            f.result()
    for i in range(len(runs)):
        status, body = server.call("POST", "/v1/runs", runs[i], players[i])
        assert status == 200 and body.get("duplicate"), ("lost after the restart", i, status, body)
    print("ok:   PostgreSQL restarted under load: every run in, answers %s" % sorted({s for v in results.values() for s in v}))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--server", required=True)
    ap.add_argument("--game", required=True)
    ap.add_argument("--postgres", action="store_true")
    ap.add_argument("--faults", action="store_true", help="also kill -9 and a full disk")
    ap.add_argument("--checks", default="threads", help="how the server plays runs again")
    args = ap.parse_args()
    work = tempfile.mkdtemp(prefix="fc-server-")
    cluster = None
    try:
        if args.postgres:
            cluster, why = postgres_cluster.start(work)
            if not cluster:
                print("skip: PostgreSQL cannot start here: " + why)
                return SKIP
            db = cluster.address
        else:
            db = os.path.join(work, "board.sqlite")
        runs = {"a": record(args.game, work, 7), "b": record(args.game, work, 8),
                "failed": record(args.game, work, 9, bot=None, seconds=75)}
        extra = [record(args.game, work, seed) for seed in range(10, 16)]
        server = Server(args.server, db, "--checks", args.checks)
        suite(server, runs)
        over_budget(args.server, work, runs["b"], args.checks)
        if not cluster:
            site_and_port(args.server, work)
        if args.faults:
            kill_during_submissions(server, extra, work)
            if cluster:
                postgres_restart(server, [record(args.game, work, s) for s in range(20, 24)], cluster)
            else:
                full_disk(args.server, [record(args.game, work, s) for s in range(30, 38)], work)
        server.stop()
        print("ok:   SIGTERM ends the server cleanly")
        return 0
    finally:
        for proc in RUNNING:
            if proc.poll() is not None:
                print("server exited with %s" % proc.returncode)
            else:
                proc.kill()
                proc.wait()
        if cluster:
            cluster.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
