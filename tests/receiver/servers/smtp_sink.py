# SPDX-License-Identifier: GPL-3.0-or-later
"""An SMTP sink for the receiver's tests: accepts mail only after AUTH LOGIN or
PLAIN with the one user and password it is given, and writes every message to a
folder as NNNNNN.eml plus NNNNNN.json (envelope sender, recipients, login, TLS).

Run with Debian's /usr/bin/python3 (python3-aiosmtpd):

    smtp_sink.py --dir OUT --user U --password P [--port N] [--cert C --key K]

With --cert and --key the sink offers STARTTLS and requires it before login;
without them login is allowed in the clear (the sink only listens on 127.0.0.1).
It prints "listening PORT" once it accepts connections and runs until SIGTERM.
"""
import argparse
import asyncio
import ctypes
import json
import os
import signal
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def die_with_parent():
    # The test runner may be killed outright (a timeout); the sink goes with it.
    try:
        ctypes.CDLL("libc.so.6").prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG
    except OSError:
        pass


class Recorder:
    def __init__(self, folder):
        self.folder = folder
        self.count = len([n for n in os.listdir(folder) if n.endswith(".eml")])

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.folder, "%06d-%d" % (self.count, os.getpid()))
        meta = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": list(envelope.rcpt_tos),
            "login": session.auth_data.decode("utf-8", "replace")
            if isinstance(session.auth_data, bytes) else None,
            "tls": session.ssl is not None,
        }
        content = envelope.original_content or envelope.content
        # Written under a temporary name and renamed, so a reader never sees half a message.
        with open(base + ".eml.part", "wb") as f:
            f.write(content)
        with open(base + ".json.part", "w", encoding="utf-8") as f:
            json.dump(meta, f)
        os.rename(base + ".json.part", base + ".json")
        os.rename(base + ".eml.part", base + ".eml")
        return "250 Message accepted"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    args = parser.parse_args()
    die_with_parent()

    tls_context = None
    if args.cert:
        tls_context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        tls_context.load_cert_chain(args.cert, args.key)

    expected = (args.user.encode(), args.password.encode())

    def authenticator(server, session, envelope, mechanism, auth_data):
        if isinstance(auth_data, LoginPassword) and (auth_data.login, auth_data.password) == expected:
            return AuthResult(success=True, auth_data=auth_data.login)
        return AuthResult(success=False, handled=False)

    handler = Recorder(args.dir)

    def factory():
        return SMTP(handler, hostname="sink.localhost", tls_context=tls_context,
                    require_starttls=tls_context is not None, auth_required=True,
                    auth_require_tls=tls_context is not None, authenticator=authenticator)

    loop = asyncio.new_event_loop()
    server = loop.run_until_complete(loop.create_server(factory, host="127.0.0.1", port=args.port))
    loop.add_signal_handler(signal.SIGTERM, loop.stop)
    loop.add_signal_handler(signal.SIGINT, loop.stop)
    print("listening %d" % server.sockets[0].getsockname()[1], flush=True)
    try:
        loop.run_forever()
    finally:
        server.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
