#!/usr/bin/env python3
"""Loopback HTTPS server for the update tests.

Makes its own certificate authority (ca.pem) and a second, unrelated one (other-ca.pem) in the
state folder, serves the files of the root folder, and answers a few fault routes:
  /redirect                 302 to a served file
  /status/<code>            that status
  /stall                    advertises 1000 bytes, sends 10, then stalls
  /stall-headers            reads the request and never answers
  /short/<declared>/<sent>  advertises <declared> bytes, sends <sent>, closes
  /nolength/<n>             <n> bytes without a Content-Length, then closes
  /length/<n>               <n> bytes with their Content-Length
  /trickle/<n>/<k>/<ms>     advertises <n> bytes and sends them <k> at a time, <ms> apart
Served files whose name holds "-truncated" stop after half their advertised length; those
whose name holds "-stalled" send half and stall; those whose name holds "-trickled" arrive
whole in 120 pieces, 100 ms apart, so that bytes keep coming and the whole takes 12 s.
Every request path is appended to requests.log; the port is written to the file port last.
"""
import http.server
import os
import ssl
import subprocess
import sys
import threading
import time

root, state = sys.argv[1], sys.argv[2]
log_lock = threading.Lock()


def openssl(*args):
    subprocess.run(["/usr/bin/openssl", *args], check=True, cwd=state,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_authority(name):
    openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
            "-keyout", name + ".key", "-out", name + ".pem", "-days", "2", "-subj",
            "/CN=Halcyra " + name, "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")


make_authority("ca")
make_authority("other-ca")
with open(os.path.join(state, "server.ext"), "w") as f:
    f.write("subjectAltName=DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\n")
openssl("req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
        "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=localhost")
openssl("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
        "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile", "server.ext")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def body(self, status, data, length=None, close=False):
        self.send_response(status)
        if length is not None:
            self.send_header("Content-Length", str(length))
        if close:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()
        self.wfile.write(data)
        self.wfile.flush()

    def trickle(self, data, piece, pause):
        self.send_response(200)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.flush()
        try:
            for start in range(0, len(data), piece):
                time.sleep(pause)
                self.wfile.write(data[start:start + piece])
                self.wfile.flush()
        except OSError:
            self.close_connection = True  # the client gave up, as it should

    def do_GET(self):
        with log_lock, open(os.path.join(state, "requests.log"), "a") as f:
            f.write(self.path + "\n")
        parts = self.path.strip("/").split("/")
        if parts[0] == "redirect":
            self.send_response(302)
            self.send_header("Location", "/downloads/ZEV-alpha.manifest")
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif parts[0] == "status":
            self.body(int(parts[1]), b"no", 2)
        elif parts[0] == "stall":
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.write(b"x" * 10)
            self.wfile.flush()
            time.sleep(60)
        elif parts[0] == "stall-headers":
            time.sleep(60)
        elif parts[0] == "short":
            self.body(200, b"x" * int(parts[2]), int(parts[1]), close=True)
        elif parts[0] == "nolength":
            self.body(200, b"x" * int(parts[1]), None, close=True)
        elif parts[0] == "trickle":
            self.trickle(b"x" * int(parts[1]), int(parts[2]), int(parts[3]) / 1000)
        elif parts[0] == "length":
            self.body(200, b"x" * int(parts[1]), int(parts[1]))
        else:
            path = os.path.realpath(os.path.join(root, self.path.lstrip("/")))
            if not path.startswith(os.path.realpath(root) + "/") or not os.path.isfile(path):
                self.body(404, b"missing", 7)
                return
            with open(path, "rb") as f:
                data = f.read()
            if "-truncated" in path:
                self.body(200, data[: len(data) // 2], len(data), close=True)
            elif "-trickled" in path:
                self.trickle(data, max(1, -(-len(data) // 120)), 0.1)
            elif "-stalled" in path:
                self.send_response(200)
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                self.wfile.write(data[: len(data) // 2])
                self.wfile.flush()
                time.sleep(60)
            else:
                self.body(200, data, len(data))


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(os.path.join(state, "server.pem"), os.path.join(state, "server.key"))
server.socket = context.wrap_socket(server.socket, server_side=True)
with open(os.path.join(state, "port.tmp"), "w") as f:
    f.write(str(server.server_address[1]))
os.rename(os.path.join(state, "port.tmp"), os.path.join(state, "port"))
server.serve_forever()
