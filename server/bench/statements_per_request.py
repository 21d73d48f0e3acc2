#!/usr/bin/env python3
"""Counts the round trips to PostgreSQL that one request of each kind costs, and prints one table.

    statements_per_request.py SERVER_BINARY [SERVER_BINARY...] [--requests N]

Starts a throw-away cluster (server/tests/postgres_cluster.sh) that logs every statement, then for
each binary the demo camp in a database of its own and the server on it, signs in once and sends N
requests of each kind with a different filter each time (so that no page is answered from memory);
the log lines each kind added, divided by N, are its round trips (a batch sent in one message, such
as a transaction's opening settings, counts once). Give the binaries of two builds to compare them.
"""
import argparse
import http.client
import json
import os
import socket
import subprocess
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
CLUSTER = os.path.join(HERE, "..", "tests", "postgres_cluster.sh")
PASSWORD = "Statements-per-request-1"
KINDS = [
    ("page of patients", "common/getAll",
     lambda i: {"useModel": "Patient", "useSort": {"patientName": 1}, "useWhere": {"_id": {"$ne": str(i)}}}),
    ("page of prescriptions", "common/getAll",
     lambda i: {"useModel": "Prescription", "useWhere": {"_id": {"$ne": str(i)}}}),
    ("getOne", "common/getOne", lambda i: {"useModel": "Patient", "useWhere": {"_id": {"$ne": str(i)}}}),
]


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def post(port, endpoint, body, token=None):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
    headers = {"Content-Type": "application/json"}
    if token:
        headers["Authorization"] = "Bearer " + token
    connection.request("POST", "/curavel/_api/" + endpoint, json.dumps(body), headers)
    reply = connection.getresponse()
    data = json.loads(reply.read())
    if reply.status != 200:
        raise RuntimeError(f"{endpoint}: {reply.status} {data}")
    return data


def logged(log):
    with open(log, errors="replace") as lines:
        return sum(1 for line in lines if "LOG:  statement: " in line or "LOG:  execute " in line)


def measure(binary, cluster, database, requests):
    conninfo = f"host={cluster} dbname={database} user=curavel"
    owner = ["runuser", "-u", "postgres", "--"] if os.getuid() == 0 else []
    subprocess.run(owner + ["/usr/lib/postgresql/15/bin/createdb", "-h", cluster, "-U", "curavel", database],
                   check=True)
    folder = tempfile.mkdtemp(prefix="statements-")
    environment = dict(os.environ, CURAVEL_DEMO_PASSWORD=PASSWORD)
    subprocess.run([binary, "demo", "--data", folder, "--database", conninfo], env=environment, check=True,
                   stdout=subprocess.DEVNULL)
    port = free_port()
    server = subprocess.Popen([binary, "serve", "--data", folder, "--database", conninfo, "--port", str(port)],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for _ in range(100):
            try:
                token = post(port, "entry/signIn", {"loginType": "Admin", "countryCode": "91",
                                                    "regContact": "9876543210", "loginUserName": "admin",
                                                    "loginPassword": PASSWORD})["data"]
                break
            except OSError:
                time.sleep(0.1)
        log = os.path.join(cluster, "data", "server.log")
        counts = []
        for _, endpoint, body in KINDS:
            post(port, endpoint, body(-1), token)  # the first request of a kind prepares its statements
            time.sleep(0.3)
            before = logged(log)
            for i in range(requests):
                post(port, endpoint, body(i), token)
            time.sleep(0.5)  # the log is written by the server's own processes
            counts.append((logged(log) - before) / requests)
        return counts
    finally:
        server.terminate()
        server.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binaries", nargs="+")
    parser.add_argument("--requests", type=int, default=20)
    args = parser.parse_args()
    cluster = tempfile.mkdtemp(prefix="statements-cluster-")
    subprocess.run([CLUSTER, "start", cluster, "log_statement=all"], check=True)
    try:
        rows = [measure(os.path.abspath(binary), cluster, f"curavel{n}", args.requests)
                for n, binary in enumerate(args.binaries)]
    finally:
        subprocess.run([CLUSTER, "stop", cluster], check=False)
    print("| round trips per request | " + " | ".join(args.binaries) + " |")
    print("|---|" + "---|" * len(args.binaries))
    for k, (name, _, _) in enumerate(KINDS):
        print(f"| {name} | " + " | ".join(f"{row[k]:.1f}" for row in rows) + " |")


if __name__ == "__main__":
    main()
