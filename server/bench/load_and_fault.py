#!/usr/bin/env python3
"""Probes a real camp server the way a hostile or merely busy hall would, and prints one table.

    load_and_fault.py SERVER_BINARY [--seconds N]

Each probe starts its own server on a fresh data folder (the demo camp) on a free loopback port:
nested bodies, idle and slow sockets, a header flood, a mixed read/write load with its journal size,
a lock-out attempt, and kill -9 rounds with the acknowledged writes counted afterwards.
"""
import argparse
import http.client
import json
import os
import random
import signal
import socket
import sqlite3
import subprocess
import tempfile
import threading
import time


class Server:
    def __init__(self, binary, folder=None):
        self.binary = binary
        self.folder = folder or tempfile.mkdtemp(prefix="curavel-probe-")
        out = subprocess.run([binary, "demo", "--data", self.folder], check=True, capture_output=True, text=True)
        self.login = json.loads(out.stdout.strip().splitlines()[-1])
        self.start()

    def start(self):
        self.process = subprocess.Popen([self.binary, "serve", "--data", self.folder, "--port", "0"],
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = self.process.stdout.readline()
        self.port = int(line.strip().rsplit(":", 1)[1])

    def kill(self):
        self.process.send_signal(signal.SIGKILL)
        self.process.wait()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait()

    def rss_mb(self):
        with open(f"/proc/{self.process.pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024
        return 0.0

    def camp_file(self):
        for root, _, files in os.walk(self.folder):
            if "camp.sqlite" in files and "registry" not in root:
                return os.path.join(root, "camp.sqlite")
        raise RuntimeError("no camp file")

    def call(self, endpoint, body, token="", timeout=30, source="127.0.0.1"):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=timeout,
                                                source_address=(source, 0))
        headers = {"Content-Type": "application/json"}
        if token:
            headers["Authorization"] = "Bearer " + token
        data = body if isinstance(body, (bytes, str)) else json.dumps(body)
        try:
            connection.request("POST", "/curavel/_api/" + endpoint, data, headers)
            reply = connection.getresponse()
            return reply.status, reply.read()
        finally:
            connection.close()

    def sign_in(self, password=None, source="127.0.0.1"):
        body = {"deviceInfo": {"deviceName": "probe"}, "loginType": "Admin", "countryCode": "91",
                "regContact": self.login["regContact"], "loginUserName": self.login["loginUserName"],
                "loginPassword": password or self.login["loginPassword"]}
        status, raw = self.call("entry/signIn", body, source=source)
        return status, (json.loads(raw).get("data") if status == 200 else None)

    def timed(self, endpoint, body, token=""):
        started = time.monotonic()
        try:
            status, _ = self.call(endpoint, body, token, timeout=120)
        except OSError:
            status = 0
        return status, time.monotonic() - started


def page(token_holder):
    return {"useModel": "Patient", "useWhere": {"status": 1}, "useSort": "patientName", "useLimit": 20, "usePage": 1}


def patient(name, category):
    return {"useModel": "Patient", "useMessage": "Patient Info",
            "useData": {"profileImage": "", "patientName": name, "favourOf": "S/O", "favourName": "Probe",
                        "contactNo": "9" + str(random.randrange(10**8, 10**9)), "patientDob": "1980-01-01",
                        "additionalContactNo": "", "district": "Ludhiana", "distanceCategory": category}}


def category_of(server, token):
    _, raw = server.call("common/getOne", {"useModel": "DistanceCategory", "useWhere": {"status": 1}}, token)
    return json.loads(raw)["data"]["_id"]


def probe_nested(binary, rows):
    server = Server(binary)
    try:
        _, token = server.sign_in()
        for label, body in (("100,000 [", "[" * 100_000), ("50,000 {\"$and\":[", '{"$and":[' * 50_000)):
            status, _ = server.call("common/getAll", body, token)
            after, seconds = server.timed("common/getOne", {"useModel": "Doctor", "useWhere": {"status": 1}}, token)
            rows.append(("nested body " + label, f"{status}; next request {after} in {seconds * 1000:.0f} ms",
                         status == 400 and after == 200))
    finally:
        server.stop()


def probe_sockets(binary, rows):
    for count in (8, 40, 100):
        for kind in ("idle", "slow"):
            server = Server(binary)
            sockets, stop = [], threading.Event()
            try:
                for _ in range(count):
                    s = socket.create_connection(("127.0.0.1", server.port))
                    if kind == "slow":
                        s.sendall(b"POST /curavel/_api/common/getOne HTTP/1.1\r\nHost: x\r\n")
                    sockets.append(s)

                def trickle():
                    while not stop.wait(2):
                        for s in sockets:
                            try:
                                s.sendall(b"X-Slow: 1\r\n")
                            except OSError:
                                pass
                if kind == "slow":
                    threading.Thread(target=trickle, daemon=True).start()
                time.sleep(1)
                status, seconds = server.timed("common/getSoftwareVersion", {})
                rows.append((f"{count} {kind} sockets", f"fresh request {status} in {seconds * 1000:.0f} ms",
                             status == 200 and seconds < 1.0))
            finally:
                stop.set()
                for s in sockets:
                    s.close()
                server.stop()


def probe_header_flood(binary, rows):
    server = Server(binary)
    try:
        before = server.rss_mb()
        request = b"POST /curavel/_api/common/getSoftwareVersion HTTP/1.1\r\nHost: x\r\n"
        request += b"".join(b"X-Flood-%d: %s\r\n" % (i, b"v" * 20) for i in range(100_000)) + b"\r\n"
        status = 0
        try:
            s = socket.create_connection(("127.0.0.1", server.port), timeout=30)
            s.sendall(request)
            status = int(s.recv(64).split(b" ")[1])
            s.close()
        except (OSError, IndexError, ValueError):
            pass
        grown = server.rss_mb() - before
        ok, _ = server.timed("common/getSoftwareVersion", {})
        rows.append(("100,000 header lines", f"{status or 'closed'}; memory +{grown:.0f} MB; next request {ok}",
                     status in (0, 400, 431) and grown < 50 and ok == 200))
    finally:
        server.stop()


def probe_mixed(binary, rows, seconds):
    server = Server(binary)
    try:
        _, token = server.sign_in()
        category = category_of(server, token)
        stop, counts, largest = threading.Event(), {"reads": 0, "writes": 0, "failed": 0}, [0]
        journal = server.camp_file() + "-wal"

        def reader():
            while not stop.is_set():
                status, _ = server.call("common/getAll", page(token), token)
                counts["reads" if status == 200 else "failed"] += 1

        def writer(n):
            i = 0
            while not stop.is_set():
                status, _ = server.call("common/insertOne", patient(f"Mixed {n}-{i}", category), token)
                counts["writes" if status == 200 else "failed"] += 1
                i += 1

        def watch():
            while not stop.wait(0.05):
                try:
                    largest[0] = max(largest[0], os.path.getsize(journal))
                except OSError:
                    pass
        threads = [threading.Thread(target=reader) for _ in range(8)]
        threads += [threading.Thread(target=writer, args=(n,)) for n in range(4)]
        threads.append(threading.Thread(target=watch))
        for t in threads:
            t.start()
        time.sleep(seconds)
        stop.set()
        for t in threads:
            t.join()
        database = os.path.getsize(server.camp_file())
        rows.append((f"mixed load {seconds} s (8 readers, 4 writers)",
                     f"{counts['reads']} reads, {counts['writes']} writes, {counts['failed']} failed; "
                     f"journal at most {largest[0] / 2**20:.1f} MB beside {database / 2**20:.1f} MB",
                     counts["failed"] == 0 and largest[0] <= max(4 * database, 24 * 2**20)))
    finally:
        server.stop()


def probe_lockout(binary, rows):
    server = Server(binary)
    try:
        wrong = [server.sign_in("not-the-password")[0] for _ in range(6)]
        other_desk, _ = server.sign_in(source="127.0.0.2")
        rows.append(("6 wrong passwords, then the right one from another desk",
                     f"wrong: {sorted(set(wrong))}; right one: {other_desk}", other_desk == 200))
    finally:
        server.stop()


def probe_kills(binary, rows, rounds=3):
    server = Server(binary)
    try:
        _, token = server.sign_in()
        category = category_of(server, token)
        acknowledged = set()
        for r in range(rounds):
            stop = threading.Event()

            def writer(n):
                i = 0
                while not stop.is_set():
                    name = f"Kill {r}-{n}-{i}"
                    try:
                        status, _ = server.call("common/insertOne", patient(name, category), token, timeout=5)
                        if status == 200:
                            acknowledged.add(name)
                    except OSError:
                        return
                    i += 1
            threads = [threading.Thread(target=writer, args=(n,)) for n in range(8)]
            for t in threads:
                t.start()
            time.sleep(random.uniform(2, 4))
            server.kill()
            stop.set()
            for t in threads:
                t.join()
            server.start()
        # Counted through the server itself, as a desk would see them.
        _, token = server.sign_in()
        found, number, more = set(), 1, True
        while more:
            _, raw = server.call("common/getAll", {"useModel": "Patient", "useWhere": {"favourName": "Probe"},
                                                   "useLimit": 1000, "usePage": number}, token)
            reply = json.loads(raw)["data"]
            found |= {doc["patientName"] for doc in reply["docs"]}
            more, number = reply["hasNextPage"], number + 1
        server.stop()
        integrity = sqlite3.connect(server.camp_file()).execute("PRAGMA integrity_check").fetchone()[0]
        lost = len(acknowledged - found)
        rows.append((f"{rounds} kill -9 rounds during 8 writers",
                     f"{len(acknowledged)} acknowledged, {lost} lost; integrity_check {integrity}",
                     lost == 0 and integrity == "ok"))
    finally:
        server.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--seconds", type=int, default=20)
    args = parser.parse_args()
    rows = []
    for probe in (probe_nested, probe_sockets, probe_header_flood, probe_lockout):
        probe(args.binary, rows)
    probe_mixed(args.binary, rows, args.seconds)
    probe_kills(args.binary, rows)
    width = max(len(r[0]) for r in rows)
    print(f"| {'probe'.ljust(width)} | result | holds |")
    print(f"|{'-' * (width + 2)}|---|---|")
    for name, result, holds in rows:
        print(f"| {name.ljust(width)} | {result} | {'yes' if holds else 'NO'} |")
    return 0 if all(r[2] for r in rows) else 1


if __name__ == "__main__":
    raise SystemExit(main())
