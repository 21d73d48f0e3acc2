#!/usr/bin/env python3
"""Probes a real camp server the way a hostile or merely busy hall would, and prints one table.

    load_and_fault.py SERVER_BINARY [--seconds N]

Each probe starts its own server on a fresh data folder (the demo camp) on a free loopback port:
nested bodies, idle and slow sockets, a header flood, requests framed two ways, control characters in
search texts, a mixed read/write load with its journal size, a lock-out attempt, the Retry-After of a
slowed sign-in, password guesses spread over 199 addresses, a desk's read latency while sign-ins hash
and while sign-ins name missing camps (each as a ratio to the same desk idle), a full disk (root
only: a small tmpfs), a trail cut at its end, and kill -9 rounds with the acknowledged writes counted
afterwards.
"""
import argparse
import http.client
import json
import multiprocessing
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
        # Off the folder's disk, which a probe may fill; one file for every start of this server.
        if not hasattr(self, "log"):
            self.log = tempfile.mkstemp(prefix="curavel-probe-", suffix=".log")[1]
        with open(self.log, "a") as log:
            self.process = subprocess.Popen([self.binary, "serve", "--data", self.folder, "--port", "0"],
                                            stdout=subprocess.PIPE, stderr=log, text=True)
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

    def call(self, endpoint, body, token="", timeout=30, source="127.0.0.1", replied=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=timeout,
                                                source_address=(source, 0))
        headers = {"Content-Type": "application/json"}
        if token:
            headers["Authorization"] = "Bearer " + token
        data = body if isinstance(body, (bytes, str)) else json.dumps(body)
        try:
            connection.request("POST", "/curavel/_api/" + endpoint, data, headers)
            reply = connection.getresponse()
            if replied is not None:
                replied.update({k.lower(): v for k, v in reply.getheaders()})
            return reply.status, reply.read()
        finally:
            connection.close()

    def sign_in(self, password=None, source="127.0.0.1", contact=None, replied=None, user=None):
        body = {"deviceInfo": {"deviceName": "probe"}, "loginType": "Admin", "countryCode": "91",
                "regContact": contact or self.login["regContact"],
                "loginUserName": user or self.login["loginUserName"],
                "loginPassword": password or self.login["loginPassword"]}
        status, raw = self.call("entry/signIn", body, source=source, replied=replied)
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


def raw_exchange(port, data, wait=2.0):
    """What the server sends after `data` on a fresh connection, and whether it closed the connection."""
    s = socket.create_connection(("127.0.0.1", port))
    s.sendall(data)
    s.settimeout(wait)
    received, closed = b"", False
    try:
        while not closed:
            chunk = s.recv(65536)
            received += chunk
            closed = not chunk
    except (socket.timeout, ConnectionResetError):
        pass
    s.close()
    return received, closed


def probe_smuggling(binary, rows):
    server = Server(binary)
    try:
        _, token = server.sign_in()
        category = category_of(server, token)

        def head(version="1.1"):
            return (f"POST /curavel/_api/common/insertOne HTTP/{version}\r\nHost: x\r\nContent-Type: application/json"
                    f"\r\nAuthorization: Bearer {token}\r\n").encode()

        def chunked(body):
            return b"%x\r\n%s\r\n0\r\n\r\n" % (len(body), body)
        def hidden_patient(name):
            record = patient(name, category)
            record["useData"]["favourName"] = "Smuggle"
            return json.dumps(record).encode()
        outer, inner = hidden_patient("Smuggle outer"), hidden_patient("Smuggle inner")
        hidden = head() + b"Content-Length: %d\r\n\r\n" % len(inner) + inner
        length = b"Content-Length: %d\r\n" % len(outer)
        cases = {
            "gzip": head() + b"Transfer-Encoding: gzip\r\n\r\n" + hidden,
            "xchunked": head() + b"Transfer-Encoding: xchunked\r\n\r\n" + hidden,
            "chunked, gzip": head() + b"Transfer-Encoding: chunked, gzip\r\n\r\n" + hidden,
            "gzip, chunked": head() + b"Transfer-Encoding: gzip, chunked\r\n\r\n" + chunked(outer) + hidden,
            "identity + length": head() + b"Transfer-Encoding: identity\r\n" + length + b"\r\n" + outer + hidden,
            "chunked + length": head() + b"Transfer-Encoding: chunked\r\n" + length + b"\r\n" + chunked(outer) + hidden,
            "chunked on 1.0": head("1.0") + b"Transfer-Encoding: chunked\r\n\r\n" + chunked(outer) + hidden,
            "two lengths": head() + length + b"Content-Length: 0\r\n\r\n" + outer + hidden,
        }
        refused = 0
        for name, data in cases.items():
            reply, closed = raw_exchange(server.port, data)
            if reply.startswith(b"HTTP/1.1 400 ") and reply.count(b"HTTP/1.1 ") == 1 and closed:
                refused += 1
        _, raw = server.call("common/getAll", {"useModel": "Patient", "useWhere": {"favourName": "Smuggle"},
                                               "useLimit": 100, "usePage": 1}, token)
        stored = len(json.loads(raw)["data"]["docs"])
        rows.append((f"{len(cases)} framings read two ways (TE gzip, xchunked, TE+CL, chunked on 1.0...)",
                     f"{refused} of {len(cases)} refused 400 and closed; {stored} hidden records stored",
                     refused == len(cases) and stored == 0))
    finally:
        server.stop()


def probe_control_characters(binary, rows):
    server = Server(binary)
    try:
        _, token = server.sign_in()
        fields = ("patientName", "favourName", "contactNo", "additionalContactNo", "tokenNoDisplay",
                  "allocatedNoDisplay", "rxNoDisplay", "district")
        statuses = {}
        for field in fields:
            for text in ("\0", "ra\0m", "\x01", "\tram", "ram\x7f"):
                where = {field: {"$regex": text, "$options": "i"}}
                for endpoint, body in (("common/getAll", {"useModel": "Patient", "useWhere": where, "useLimit": 5}),
                                       ("common/typeData", {"useModel": "Patient", "textId": "district",
                                                            "useWhere": where})):
                    status, _ = server.call(endpoint, body, token)
                    statuses[status] = statuses.get(status, 0) + 1
        rows.append((f"NUL and control characters in {len(fields)} search fields (getAll, typeData)",
                     ", ".join(f"{n}x {s}" for s, n in sorted(statuses.items())), set(statuses) == {406}))
    finally:
        server.stop()


def probe_retry_after(binary, rows):
    server = Server(binary)
    try:
        replied, status = {}, 0
        for _ in range(10):
            replied.clear()
            status, _ = server.sign_in("not-the-password", replied=replied)
            if status == 429:
                break
        rows.append(("a slowed sign-in (429)", f"{status}; Retry-After: {replied.get('retry-after', 'none')}",
                     status == 429 and replied.get("retry-after", "").isdigit()))
    finally:
        server.stop()


def address(i):
    return f"127.0.{10 + i // 250}.{1 + i % 250}"


def probe_spread_guesses(binary, rows, seconds):
    server = Server(binary)
    try:
        counts, stop, lock = {}, threading.Event(), threading.Lock()

        def guesser(n):
            i = n
            while not stop.is_set():
                status, _ = server.sign_in(f"guess {i}", source=address(i % 199))
                with lock:
                    counts[status] = counts.get(status, 0) + 1
                i += 16
        threads = [threading.Thread(target=guesser, args=(n,)) for n in range(16)]
        for t in threads:
            t.start()
        time.sleep(seconds)
        stop.set()
        for t in threads:
            t.join()
        checked = counts.get(406, 0)
        right, _ = server.sign_in(source=address(400))
        rows.append((f"guesses at one account from 199 addresses, {seconds} s",
                     f"{checked} passwords tried, {counts.get(429, 0)} slowed; the right one then: {right}",
                     checked <= 20 + seconds))
    finally:
        server.stop()


def flood(port, login, kind, stop, sent, served):
    """In a process of its own, so that the desk being timed shares no interpreter with it: `kind`
    "right" signs in to the cabin account "1" with the right password from 100 addresses (another
    account than the desk's, whose oldest sessions would otherwise give way), "missing" names camps
    that do not exist."""
    server = Server.__new__(Server)
    server.port, server.login = port, login

    def one(n):
        i = n
        while not stop.is_set():
            if kind == "right":
                status, _ = server.sign_in(source=address(500 + i % 100), user="1")
            else:
                status, _ = server.sign_in("guess", source=address(700 + i % 199), contact=str(7000000000 + i))
            with sent.get_lock():
                sent.value += 1
                served.value += status in (200, 406)
            if status == 503:
                time.sleep(1)  # as its Retry-After says: a queue of sign-ins, not a storm of refusals
            i += 100
    threads = [threading.Thread(target=one, args=(n,)) for n in range(100)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()


def desk_reads(server, token, count=300):
    """The median and 90th percentile of a desk's page reads, and how many were refused."""
    latencies, refused = [], 0
    for _ in range(count):
        started = time.monotonic()
        status, _ = server.call("common/getAll", page(token), token)
        latencies.append(time.monotonic() - started)
        refused += status != 200
    latencies.sort()
    return latencies[count // 2], latencies[count * 9 // 10], refused


def probe_desk_while_flooded(binary, rows):
    for kind, label in (("right", "100 sign-ins hashing at once"), ("missing", "10,000 sign-ins naming missing camps")):
        server = Server(binary)
        try:
            _, token = server.sign_in(source="127.0.0.3")
            idle, idle90, _ = desk_reads(server, token)
            stop, sent, served = multiprocessing.Event(), multiprocessing.Value("i", 0), multiprocessing.Value("i", 0)
            flooder = multiprocessing.Process(target=flood,
                                              args=(server.port, server.login, kind, stop, sent, served))
            started = time.monotonic()
            flooder.start()
            time.sleep(1)
            busy, busy90, refused = desk_reads(server, token)
            if kind == "missing":
                while sent.value < 10_000 and time.monotonic() - started < 120:
                    time.sleep(0.1)
            stop.set()
            flooder.join()
            elapsed = time.monotonic() - started
            rows.append((f"desk reads during {label}",
                         f"p50 {busy * 1000:.1f} ms vs {idle * 1000:.1f} ms idle ({busy / idle:.1f}x), p90 "
                         f"{busy90 * 1000:.1f} vs {idle90 * 1000:.1f} ms ({busy90 / idle90:.1f}x), {refused} of 300 "
                         f"refused; {sent.value} sign-ins sent, {served.value / elapsed:.0f}/s answered",
                         refused == 0 and busy / idle < 3))
        finally:
            server.stop()


def probe_disk_full(binary, rows):
    if os.geteuid() != 0:
        rows.append(("full disk", "skipped: mounting a small tmpfs needs root", True))
        return
    mount = tempfile.mkdtemp(prefix="curavel-small-disk-")
    subprocess.run(["mount", "-t", "tmpfs", "-o", "size=32m", "tmpfs", mount], check=True)
    try:
        server = Server(binary, folder=os.path.join(mount, "data"))
        try:
            _, token = server.sign_in()
            category = category_of(server, token)
            with open(os.path.join(mount, "filler"), "wb") as filler:
                try:
                    while True:
                        filler.write(b"x" * 65536)
                        filler.flush()
                except OSError:
                    pass
            statuses = {}
            for i in range(300):
                status, _ = server.call("common/insertOne", patient(f"Full {i}", category), token)
                statuses[status] = statuses.get(status, 0) + 1
            wrong, _ = server.sign_in("not-the-password", source="127.0.0.4")
            read, _ = server.call("common/getAll", page(token), token)
            os.remove(os.path.join(mount, "filler"))
            after, _ = server.call("common/insertOne", patient("After", category), token)
            with open(server.log) as log:
                logged = sum("disk is full" in line for line in log)
            rows.append(("300 inserts on a full disk, a wrong sign-in, a read, an insert once freed",
                         ", ".join(f"{n}x {s}" for s, n in sorted(statuses.items())) +
                         f"; sign-in {wrong}; read {read}; after {after}; {logged} log lines",
                         500 not in statuses and 507 in statuses and wrong in (406, 507) and read == 200
                         and after == 200 and logged == 1))
        finally:
            server.stop()
    finally:
        subprocess.run(["umount", mount], check=False)
        os.rmdir(mount)


def probe_rewound_trail(binary, rows):
    server = Server(binary)
    try:
        for _ in range(3):
            server.sign_in()
    finally:
        server.stop()
    database = sqlite3.connect(server.camp_file())
    database.executescript("DROP TRIGGER AuditTrail_never_updated; DROP TRIGGER AuditTrail_never_deleted; "
                           'DELETE FROM "AuditTrail" WHERE seq = (SELECT max(seq) FROM "AuditTrail"); '
                           "UPDATE sqlite_sequence SET seq = seq - 1 WHERE name = 'AuditTrail';")
    database.close()
    verify = subprocess.run([binary, "audit", "--data", server.folder, "--camp", server.login["regContact"],
                             "--verify"], capture_output=True, text=True)
    summary = verify.stdout.strip().splitlines()[-1]
    rows.append(("last audit entry removed, numbering rewound; audit --verify",
                 f"exit {verify.returncode}: {summary}", verify.returncode == 1))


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
    for probe in (probe_nested, probe_sockets, probe_header_flood, probe_smuggling, probe_control_characters,
                  probe_lockout, probe_retry_after, probe_desk_while_flooded, probe_disk_full, probe_rewound_trail):
        probe(args.binary, rows)
    probe_spread_guesses(args.binary, rows, args.seconds)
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
