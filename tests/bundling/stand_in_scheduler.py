#!/usr/bin/env python3
"""Plays the job scheduler for the tests: listens on a local socket, writes each message it gets to a log, and
answers as the scheduler must. Arguments: the socket's path, the log's path, and "refuse" to answer -1 or "close"
to ask Korvel to close as soon as it names its section."""
import os
import socket
import sys

CHANGE, CLOSED, SECTION, ANSWER = 0x720, 0x721, 0x722, 0x725

path, log_path = sys.argv[1], sys.argv[2]
refuse = len(sys.argv) > 3 and sys.argv[3] == "refuse"
ask_to_close = len(sys.argv) > 3 and sys.argv[3] == "close"
if os.path.exists(path):
    os.unlink(path)
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(path)
server.listen(1)
print("ready", flush=True)
peer, _ = server.accept()
log = open(log_path, "a", buffering=1)
pending = b""
while True:
    data = peer.recv(4096)
    if not data:
        break
    pending += data
    while b"\n" in pending:
        line, pending = pending.split(b"\n", 1)
        kind, message, wparam, lparam = line.decode().split()
        message, wparam, lparam = int(message), int(wparam), int(lparam)
        log.write(f"{message:#x} {wparam} {lparam}\n")
        replies = []
        if kind == "S":
            replies.append("R")
        code = str(wparam)
        if message == CHANGE and (code.startswith("99") or code[:2] in ("21", "22", "23", "24", "25", "26")):
            answer = -1 if refuse and not code.startswith("99") else 1
            replies.append(f"P {ANSWER} {wparam} {answer}")
        if message == SECTION and ask_to_close:
            replies.append(f"P {CLOSED} 0 0")
        if replies:
            peer.sendall(("\n".join(replies) + "\n").encode())
        if message == CLOSED:
            sys.exit(0)
