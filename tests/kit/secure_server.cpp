/*
 * Runs one of three small Python servers over TLS on loopback, in a child process that lives as
 * long as the object. The constructor makes a certificate, starts the prelude joined to the script
 * of the chosen kind, and waits for the port that the script prints. Test and server then talk
 * through files in the shared folder: the test puts replies there, and the server leaves what it
 * received.
 */
#include "kit/secure_server.h"

#include "platform/system/error.h"
#include "platform/system/processes.h"
#include "platform/system/settings.h"

namespace korvel {
namespace {

// Comes before each of the scripts, which use its imports, `tls` and functions. The port is
// flushed at once because the constructor waits for that line. The thread's read of standard input
// ends when the test program closes the pipe, even by crashing, and the server then exits. A body
// that starts with TRICKLE goes out three bytes a second, so 30 bytes take ten seconds.
constexpr char kPrelude[] = R"(
import os, ssl, sys, threading, time
from pathlib import Path
tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
tls.load_cert_chain("cert.pem", "key.pem")
def send(handler, body):
    if not body.startswith(b"TRICKLE"):
        handler.wfile.write(body)
        return
    for at in range(0, len(body), 3):
        handler.wfile.write(body[at:at + 3])
        handler.wfile.flush()
        time.sleep(1)
def serve_while_test_lives(port):
    print(port, flush=True)
    threading.Thread(target=lambda: (sys.stdin.read(), os._exit(0)), daemon=True).start()
)";

// The reply to a request is the file named by method and path with slashes as underscores: GET
// /v1/jobs reads "GET_v1_jobs", and without that file the answer is 404. The body's first word can
// spoil the reply: SLOW delays it a minute, OPEN leaves out its length, and CUT announces the full
// length but sends half, 50 bytes of 100. Port 0 lets the system choose a free one.
constexpr char kHttps[] = R"(
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
class Handler(BaseHTTPRequestHandler):
    def answer(self):
        sent = self.rfile.read(int(self.headers.get("Content-Length", 0))).decode()
        with open("requests", "a") as log:
            print(self.command, self.path, self.headers.get("x-api-key", "-"), sent, file=log)
        file = Path(self.command + self.path.replace("/", "_"))
        body = file.read_bytes() if file.exists() else b"404"
        if body.startswith(b"SLOW"):
            time.sleep(60)
        self.send_response(200 if file.exists() else 404)
        if not body.startswith(b"OPEN"):
            self.send_header("Content-Length", len(body))
        self.end_headers()
        send(self, body[:len(body) // 2] if body.startswith(b"CUT") else body)
    do_GET = do_POST = do_PUT = do_DELETE = answer
server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.socket = tls.wrap_socket(server.socket, server_side=True)
serve_while_test_lives(server.server_port)
server.serve_forever()
)";

// Only posts with exactly the expected content type are counted; others get 415. The second one
// counted is saved as "body2" and answered from "reply2", or from "reply" where that is missing,
// so a test can script a sequence or one answer for all. A reply file of "500 busy" sends status
// 500 with the body "busy".
constexpr char kOrdering[] = R"(
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
posts = [0]
class Handler(BaseHTTPRequestHandler):
    def do_POST(self):
        sent = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        kind = self.headers.get("Content-Type", "")
        with open("requests", "a") as log:
            print("POST", self.path, kind, file=log)
        if kind != "multipart/form-data;Boundary=SimpleAGB":
            status, body = 415, b"wrong content type"
        else:
            posts[0] += 1
            Path("body%d" % posts[0]).write_bytes(sent)
            file = Path("reply%d" % posts[0])
            body = (file if file.exists() else Path("reply")).read_bytes()
            status = 200
            if body.startswith(b"SLOW"):
                time.sleep(60)
            if body.startswith(b"500 "):
                status, body = 500, body[4:]
        self.send_response(status)
        self.send_header("Content-Length", len(body))
        self.end_headers()
        send(self, body)
server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.socket = tls.wrap_socket(server.socket, server_side=True)
serve_while_test_lives(server.server_port)
server.serve_forever()
)";

// Mail is taken only after STARTTLS and a LOGIN with the one known account. Each mail overwrites
// the files of the last; "envelope" has the sender first, then the recipients. Attachment names
// are turned so that their UTF-8 bytes reach the disk whatever encoding Python uses for file
// names. A file called "rude" makes the server drop the connection at QUIT instead of saying
// goodbye.
constexpr char kMail[] = R"(
import asyncio, email, email.policy
from aiosmtpd.smtp import SMTP, AuthResult
class Handler:
    async def handle_DATA(self, server, session, envelope):
        mail = email.message_from_bytes(envelope.content, policy=email.policy.default)
        Path("envelope").write_text(" ".join([envelope.mail_from] + envelope.rcpt_tos))
        Path("subject").write_bytes(mail["Subject"].encode())
        Path("body").write_bytes(mail.get_body().get_content().encode())
        for part in mail.iter_attachments():
            Path(part.get_filename().encode().decode(sys.getfilesystemencoding(), "surrogateescape")).write_bytes(part.get_content())
        return "250 OK"
    async def handle_QUIT(self, server, session, envelope):
        if Path("rude").exists():
            server.transport.abort()
        return "221 Bye"
def check(server, session, envelope, mechanism, data):
    return AuthResult(success=(mechanism, data.login, data.password) == ("LOGIN", b"lister", b"hunter2"), handled=False)
async def main():
    server = await asyncio.get_running_loop().create_server(
        lambda: SMTP(Handler(), hostname="shop", tls_context=tls, require_starttls=True, auth_required=True,
                     authenticator=check), "127.0.0.1", 0)
    serve_while_test_lives(server.sockets[0].getsockname()[1])
    await server.serve_forever()
asyncio.run(main())
)";

}  // namespace

SecureServer::SecureServer(Kind kind) {
    RunProcess({"openssl",
                {"req", "-x509", "-newkey", "ed25519", "-nodes", "-subj", "/CN=shop", "-addext",
                 "subjectAltName=IP:127.0.0.1", "-keyout", folder.Local("key.pem"), "-out", folder.Local("cert.pem")}});
    // The scripts use bare file names, which this makes files of the test's folder.
    process_.setWorkingDirectory(folder.Local());
    process_.setStandardErrorFile(folder.Local("errors"));
    // The system's own Python, which is the one that has Debian's packages.
    process_.start("/usr/bin/python3", {"-c", QString(kPrelude) + (kind == Kind::Https  ? kHttps
                                                                   : kind == Kind::Mail ? kMail
                                                                                        : kOrdering)});
    // Waits for a whole line, since a first read may bring only part of the port. The wait fails
    // when the process ends or stays silent too long, and the error then quotes what Python
    // complained of.
    while (!process_.canReadLine()) {
        if (!process_.waitForReadyRead())
            throw Error("The server did not start: " + folder.Read("errors"));
    }
    port_ = process_.readLine().trimmed();
}

SecureServer::~SecureServer() {
    // No orderly stop is needed: the scripts write their files as requests come in. The wait lets
    // the process be gone before the members are destroyed.
    process_.kill();
    process_.waitForFinished();
}

void SecureServer::BeTrustedBy(Settings& settings) const {
    // The certificate is self-signed and so its own root: the file that the server presents is
    // also the one to trust.
    settings.WriteString("Internet Settings", "TrustedRoots", folder.Path("cert.pem"));
}

}  // namespace korvel
