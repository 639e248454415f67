#!/usr/bin/env python3
"""Plays the job scheduler for the tests: listens on a local socket, writes each message it gets to a log, and
answers as the scheduler must. Arguments: the socket's path, the log's path, and "refuse" to answer -1, "close"
to ask Korvel to close as soon as it names its section, "late" to say it handled a message only two seconds after
it came, "many" to say so for the first message and a fifth of a second later twice more, to answer the second
with "R R R" and the others not at all, "endless" to answer the section notice with 64 MB of one unended line (a
check ends the line and is answered), or "start" followed by the section keyword, the key, the section id, the
job's path and the program with its own arguments, to start Korvel for that section as the shop's scheduler does.
Its output goes to the log's path + ".out", and its exit code ends the log as "exit N"."""
import os
import socket
import subprocess
import sys
import threading
import time

CHANGE, CLOSED, SECTION, ANSWER = 0x720, 0x721, 0x722, 0x725


def outlive_no_test(test):
    """A test that dies without ending this one leaves nobody to talk to, and its run waits on this output."""
    while os.getppid() == test:
        time.sleep(0.5)
    os._exit(0)


threading.Thread(target=outlive_no_test, args=(os.getppid(),), daemon=True).start()

path, log_path = sys.argv[1], sys.argv[2]
mode = sys.argv[3] if len(sys.argv) > 3 else ""
if os.path.exists(path):
    os.unlink(path)
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(path)
server.listen(1)
log = open(log_path, "a", buffering=1)

program = None
if mode == "start":
    keyword, key, section, job = sys.argv[4:8]
    command = sys.argv[8:] + ["BUNDLING_" + keyword, path, "40", key, section, "ParamBeforeJob", job]
    program = subprocess.Popen(command, stdout=open(log_path + ".out", "w"), stderr=subprocess.STDOUT)
    server.settimeout(1)
print("ready", flush=True)


def serve(peer):
    pending = b""
    waiting = 0
    while True:
        data = peer.recv(4096)
        if not data:
            return
        pending += data
        while b"\n" in pending:
            line, pending = pending.split(b"\n", 1)
            kind, message, wparam, lparam = line.decode().split()
            message, wparam, lparam = int(message), int(wparam), int(lparam)
            log.write(f"{message:#x} {wparam} {lparam}\n")
            replies = []
            if kind == "S":
                waiting += 1
                if mode == "late":
                    time.sleep(2)
                if mode != "many":
                    replies.append("R")
                elif waiting == 1:
                    peer.sendall(b"R\n")
                    time.sleep(0.2)
                    replies += ["R", "R"]
                elif waiting == 2:
                    replies.append("R R R")
            if message == SECTION and mode == "endless":
                peer.sendall(b"x" * (64 << 20))
                log.write("sent without end\n")
                continue
            if message == CHANGE and mode == "endless":
                peer.sendall(b"\n")
            code = str(wparam)
            if message == CHANGE and (code.startswith("99") or code[:2] in ("21", "22", "23", "24", "25", "26")):
                answer = -1 if mode == "refuse" and not code.startswith("99") else 1
                replies.append(f"P {ANSWER} {wparam} {answer}")
            if message == SECTION and mode == "close":
                replies.append(f"P {CLOSED} 0 0")
            if replies:
                peer.sendall(("\n".join(replies) + "\n").encode())
            if message == CLOSED:
                return


peer = None
while peer is None:
    try:
        peer, _ = server.accept()
    except socket.timeout:
        if program.poll() is not None:
            log.write("nobody connected\n")
            break
if peer:
    serve(peer)
if program:
    log.write(f"exit {program.wait(timeout=120)}\n")
