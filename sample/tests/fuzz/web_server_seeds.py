#!/usr/bin/env python3
# Writes the seed corpus of vigilplay_web_server_fuzz into web_server/: one
# flags byte (bit 0 authorization, bits 1-2 the role logged in before the
# bytes), then one client connection's bytes. Each seed reaches a route, a
# role check, the login or one of libevent's limits.
import os

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "web_server")
os.makedirs(here, exist_ok=True)

OPEN, VIEWER, USER, ADMIN, NOBODY = 0, 1 | 1 << 1, 1 | 2 << 1, 1 | 3 << 1, 1


def get(path, headers=""):
    return f"GET {path} HTTP/1.1\r\nHost: vigilplay\r\n{headers}\r\n"


def post(path, body, headers=""):
    return f"POST {path} HTTP/1.1\r\nContent-Length: {len(body)}\r\n{headers}\r\n{body}"


token = "Token: @TOKEN@\r\n"
seeds = {
    "page": (OPEN, get("/")),
    "page_file": (OPEN, get("/favicon.svg")),
    "page_missing": (OPEN, get("/no/such/file.js")),
    "page_folder": (OPEN, get("/sub/")),
    "state": (OPEN, get("/state")),
    "state_query": (OPEN, get("/state?x=1&y")),
    "absolute_uri": (OPEN, get("http://vigilplay:8015/mixers")),
    "mixers": (OPEN, get("/mixers")),
    "mixer_create": (OPEN, get("/mixer/1")),
    "mixer_bad_number": (OPEN, get("/mixer/-2147483648")),
    "mixer_no_number": (OPEN, get("/mixerx")),
    "warning": (OPEN, get("/get_warning")),
    "black": (OPEN, get("/black")),
    "lives": (OPEN, get("/lives")),
    "live": (OPEN, get("/live/0")),
    "live_huge": (OPEN, get("/live/99999999999")),
    "files": (OPEN, get("/files")),
    "play": (OPEN, get("/play/Colour%20bars.vmov")),
    "play_nul": (OPEN, get("/play/a%00b")),
    "play_bare": (OPEN, get("/play")),
    "create_mixer_post": (OPEN, post("/create_mixer/2", "")),
    "post_unknown": (OPEN, post("/nothing", "x")),
    "methods": (OPEN, "".join(f"{m} /state HTTP/1.1\r\nContent-Length: 0\r\n\r\n"
                              for m in ("PUT", "DELETE", "OPTIONS", "PATCH", "HEAD"))),
    "pipelined": (OPEN, get("/state") + get("/lives") + get("/files", "Connection: close\r\n")),
    "http10": (OPEN, "GET /state HTTP/1.0\r\n\r\n"),
    "garbage": (OPEN, "\x00\x01\x02 garbage\r\n\r\n"),
    "no_version": (OPEN, "GET /state\r\n\r\n"),
    "header_continuation": (OPEN, "GET /state HTTP/1.1\r\nX-A: one\r\n two\r\n\r\n"),
    "header_near_limit": (OPEN, get("/state", "X-Pad: " + "a" * (16 * 1024 - 200) + "\r\n")),
    "header_past_limit": (OPEN, get("/state", "X-Pad: " + "a" * (16 * 1024 + 10) + "\r\n")),
    "body_past_limit": (OPEN, post("/auth", "b" * (16 * 1024 + 1))),
    "chunked_login": (NOBODY, "POST /auth HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n"
                              "10\r\n{\"login\":\"user\",\r\n11\r\n\"paswd\":\"play\"}  \r\n0\r\n\r\n"),
    "login_good": (NOBODY, post("/auth", '{"login":"admin","paswd":"secret"}')),
    "login_expect_continue": (NOBODY, post("/auth", '{"login":"user","paswd":"play"}', "Expect: 100-continue\r\n")),
    "expect_unknown": (NOBODY, post("/auth", "{}", "Expect: bogus\r\n")),
    "login_wrong": (NOBODY, post("/auth", '{"login":"admin","paswd":"guess"}')),
    "login_types": (NOBODY, post("/auth", '{"login":1,"paswd":["x"]}')),
    "login_not_json": (NOBODY, post("/auth", "{login")),
    "login_empty": (NOBODY, post("/auth", "")),
    "no_token": (NOBODY, get("/state")),
    "wrong_token": (NOBODY, get("/mixers", "Token: {00000000-0000-0000-0000-000000000000}\r\n")),
    "viewer_state": (VIEWER, get("/state", token)),
    "viewer_black": (VIEWER, get("/black", token)),
    "user_live": (USER, get("/live/1", token)),
    "user_mixer": (USER, get("/mixer/1", token)),
    "admin_mixer": (ADMIN, get("/mixer/1", token)),
    "admin_post": (ADMIN, post("/create_mixer/1", "", token)),
    "token_lower_case_name": (ADMIN, get("/files", "token: @TOKEN@\r\n")),
}

for name, (flags, text) in seeds.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(bytes([flags]) + text.encode("latin-1"))
