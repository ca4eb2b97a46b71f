#!/usr/bin/env bash
# Load benchmark of the playout server: vigilplay on the simulated board,
# inside private mount and network namespaces (testing/qvsandbox), loaded by
# wrk over the namespace's own loopback. For each route (/state, /mixers) and
# each connection count (64, 1000) it prints requests per second, the 99th
# percentile latency, wrk's error counts, and the server's open descriptors
# and resident memory before and after.
#
#   scripts/bench-vigilplay.sh [SECONDS]    # each run lasts SECONDS (10)
#
# Uses build/default (built here when missing). Nothing reaches the host's
# network, /etc or /tmp; the server and wrk end with the script.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bin=$root/build/default/bin
lib=$root/build/default/lib

if [ "${1:-}" != "--inside" ]; then
  seconds=${1:-10}
  case $seconds in
    ''|*[!0-9]*) echo "usage: $0 [SECONDS]" >&2; exit 2 ;;
  esac
  if [ "$seconds" -lt 1 ] || [ "$seconds" -gt 120 ]; then
    echo "bench-vigilplay: SECONDS must lie in 1..120" >&2
    exit 2
  fi
  command -v wrk >/dev/null || bash scripts/install-deps.sh
  cmake --preset default >/dev/null
  cmake --build --preset default --target vigilplay KXExtSim QVFilmX qvregsvr -j 4 >/dev/null
  exec testing/qvsandbox -- "$0" --inside "$seconds"
fi

# ---- inside the sandbox: private /etc, /tmp and loopback ------------------

seconds=$2
work=$(mktemp -d /tmp/vigilplay-bench.XXXXXX)

# Registration into a directory of our own, as scripts/run.sh does it.
mkdir -p "$work/reg" /etc/quovant
printf 'ComRegDir=%s\n' "$work/reg" > /etc/quovant/qvcom.conf
"$bin/qvregsvr" -- "$lib/libKXExtSim.so" >/dev/null

# One title engine with two live inputs on a real clock; no zone-alert
# generator and no authorization, so every request reaches its route.
mkdir -p "$work/run/video"
cat > "$work/kxext.json" <<EOF
{"boards": [{"name": "KX460 #0", "engines": [{"name": "Program", "fps": 25,
  "live_inputs": [{"name": "SDI 1", "flags": 5, "z": 100}, {"name": "SDI 2", "flags": 5, "z": 101}]}]}]}
EOF
printf '{}\n' > "$work/filmx.json"
printf '{"frames": 250, "fps": 25, "audio": [2]}\n' > "$work/run/video/Colour bars.vmov"
printf '{"video": "./video", "web": "./web", "authorization": false}\n' > "$work/run/config.json"

export QV_SIM_KXEXT_SETUP=$work/kxext.json
export QV_SIM_QVFILMX_SETUP=$work/filmx.json
cd "$work/run"
"$bin/vigilplay" > "$work/vigilplay.log" 2>&1 &
server=$!

stop_server() {
  if kill -0 "$server" 2>/dev/null; then
    kill -TERM "$server"
    wait "$server" || true
  fi
}
trap stop_server EXIT

# One request over bash's own TCP: prints the status line's code.
status_of() {
  local code=""
  if exec 3<>/dev/tcp/127.0.0.1/8015; then
    printf 'GET %s HTTP/1.0\r\n\r\n' "$1" >&3
    read -r _ code _ <&3 || true
    exec 3<&-
  fi
  echo "${code:-none}"
}

for _ in $(seq 100); do
  [ "$(status_of /state 2>/dev/null)" = 200 ] && break
  kill -0 "$server" 2>/dev/null || { echo "bench-vigilplay: vigilplay ended early:" >&2; cat "$work/vigilplay.log" >&2; exit 1; }
  sleep 0.1
done
if [ "$(status_of /mixer/1)" != 200 ]; then
  echo "bench-vigilplay: the mixer on engine 1 could not be made" >&2
  exit 1
fi
descriptors() { ls "/proc/$1/fd" | wc -l; }
resident() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }
# A process's user and system time in clock ticks: on a shared machine its
# processor time per request says more than the rate alone.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
tick=$(getconf CLK_TCK)

# run NAME PID URL CONNS: one wrk run against process PID, one line of
# figures; the rate is left in last_rps.
failed=0
run() {
  local name=$1 pid=$2 url=$3 conns=$4
  local fd_before rss_before cpu_before cpu_after fd_after rss_after out rps p99 errors non2xx requests per
  fd_before=$(descriptors "$pid")
  rss_before=$(resident "$pid")
  cpu_before=$(cpu_ticks "$pid")
  out=$(wrk -t 4 -c "$conns" -d "${seconds}s" --timeout 2s --latency "$url" 2>&1) || true
  # The server lets go of closed connections on its next loop turns.
  for _ in $(seq 50); do
    [ "$(descriptors "$pid")" -le "$fd_before" ] && break
    sleep 0.1
  done
  cpu_after=$(cpu_ticks "$pid")
  fd_after=$(descriptors "$pid")
  rss_after=$(resident "$pid")
  rps=$(awk '/^Requests\/sec:/ {print $2}' <<<"$out")
  p99=$(awk '$1 == "99%" {print $2}' <<<"$out")
  # "Socket errors: connect 0, read 0, write 0, timeout 0"
  errors=$(awk '/Socket errors:/ {gsub(",", ""); print $4 + $6 + $8 + $10}' <<<"$out")
  non2xx=$(awk '/Non-2xx or 3xx responses:/ {print $5}' <<<"$out")
  requests=$(awk '/requests in/ {print $1}' <<<"$out")
  per=$(awk -v t="$((cpu_after - cpu_before))" -v hz="$tick" -v n="${requests:-0}" \
    'BEGIN { if (n > 0) printf "%.1f", t * 1e6 / hz / n; else print "?" }')
  printf '%-14s %6s %12s %10s %8s %8s %9s %10s %10s %18s\n' \
    "$name" "$conns" "${rps:-?}" "${p99:-?}" "${errors:-0}" "${non2xx:-0}" "$per" "$fd_before" "$fd_after" \
    "$rss_before/$rss_after kB"
  if [ -z "$rps" ]; then
    echo "$out" >&2
    failed=1
  fi
  last_rps=${rps:-0}
}

echo "vigilplay $server on the simulated board; wrk $(wrk --version 2>&1 | head -1 | awk '{print $2}'), ${seconds} s a run"
echo "descriptor limit: server $(awk '/Max open files/ {print $4}' "/proc/$server/limits"), wrk $(ulimit -n)"
baseline=$(descriptors "$server")
printf '%-14s %6s %12s %10s %8s %8s %9s %10s %10s %18s\n' \
  route conns "req/s" "p99" errors non2xx "us/req" fd_before fd_after "rss before/after"
state_rps=0
for route in /state /mixers; do
  for conns in 64 1000; do
    run "$route" "$server" "http://127.0.0.1:8015$route" "$conns"
    if [ "$route" = /state ] && [ "$conns" = 64 ]; then state_rps=$last_rps; fi
  done
done
echo "vigilplay descriptors: baseline $baseline, at the end $(descriptors "$server")"
kill -0 "$server" 2>/dev/null || { echo "bench-vigilplay: vigilplay died under load" >&2; exit 1; }

# The peer: libevent's HTTP server alone on one loop thread, sending the
# bytes and headers of vigilplay's answer to /state.
cat > "$work/peer.c" <<'EOF'
#include <event2/buffer.h>
#include <event2/event.h>
#include <event2/http.h>

static void answer(struct evhttp_request* req, void* unused) {
    struct evkeyvalq* headers = evhttp_request_get_output_headers(req);
    struct evbuffer* out = evbuffer_new();
    (void)unused;
    evbuffer_add(out, "2", 1);
    evhttp_add_header(headers, "Server", "KXExt Sample");
    evhttp_add_header(headers, "Content-Type", "text/plain");
    evhttp_add_header(headers, "Access-Control-Allow-Origin", "*");
    evhttp_send_reply(req, 200, "OK", out);
    evbuffer_free(out);
}

int main(void) {
    struct event_base* base = event_base_new();
    struct evhttp* http = evhttp_new(base);
    evhttp_set_gencb(http, answer, 0);
    if (evhttp_bind_socket(http, "127.0.0.1", 8016) != 0) return 1;
    return event_base_dispatch(base);
}
EOF
cc -O2 -o "$work/peer" "$work/peer.c" -levent
"$work/peer" &
peer=$!
trap 'kill "$peer" 2>/dev/null; stop_server' EXIT
sleep 0.3
run "libevent peer" "$peer" "http://127.0.0.1:8016/state" 64
awk -v a="$state_rps" -v b="$last_rps" 'BEGIN { if (b > 0)
  printf "/state, 64 connections: vigilplay %.0f req/s, libevent alone %.0f req/s, ratio %.2f\n", a, b, a / b }'
exit $failed
