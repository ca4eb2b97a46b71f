#!/usr/bin/env bash
# Installs what is missing, builds everything, and starts the main job: the
# sample playout server vigilplay on the simulated board.
#
# The simulated board manager is registered as an installation registers a
# module, but into build/default/demo and inside a private mount namespace
# whose /etc is an overlay: the host's /etc and /lib stay as they were. The
# network is the host's, so a browser on this machine reaches the server.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bin=$root/build/default/bin
lib=$root/build/default/lib
demo=$root/build/default/demo

if [ "${1:-}" != "--inside" ]; then
  bash scripts/install-deps.sh
  cmake --preset default >/dev/null
  cmake --build --preset default -j "$(nproc)"
  if [ "$(id -u)" -eq 0 ]; then
    exec unshare --mount -- "$0" --inside
  fi
  # As a normal user, a user namespace gives us the right to mount.
  exec unshare --map-root-user --mount -- "$0" --inside
fi

# ---- inside the private mount namespace ------------------------------------

mount --make-rprivate /
mkdir -p "$demo"
# The overlay's own scratch lives on a tmpfs: the build tree may itself sit
# on a file system that cannot carry an overlay's upper layer.
scratch=$demo/.mounts
mkdir -p "$scratch"
mount -t tmpfs vigilplay-demo "$scratch"
mkdir -p "$scratch/upper" "$scratch/work"
mount -t overlay vigilplay-etc -o "lowerdir=/etc,upperdir=$scratch/upper,workdir=$scratch/work" /etc

# Registration: one link per class in a registrations directory of our own.
rm -rf "$demo/reg"
mkdir -p "$demo/reg" /etc/quovant
printf 'ComRegDir=%s\n' "$demo/reg" > /etc/quovant/qvcom.conf
if [ -x "$bin/qvregsvr" ]; then
  # "--" first: the tool reads a leading slash as an option, as "/u" and "/s".
  "$bin/qvregsvr" -- "$lib/libKXExtSim.so"
else
  # Until the registration tool is built here, call the module's own
  # registration export, which is all the tool does for it.
  python3 - "$lib/libKXExtSim.so" <<'EOF'
import ctypes, sys
status = ctypes.CDLL(sys.argv[1]).DllRegisterServer()
sys.exit(0 if status == 0 else 1)
EOF
fi

# The simulated board: one title engine with two live inputs, at the pace of
# a real clock; the journals record what goes on air.
mkdir -p "$demo/work/video"
rm -f "$demo/engine-journal.jsonl" "$demo/reader-journal.jsonl"
cat > "$demo/kxext.json" <<EOF
{
  "journal": "$demo/engine-journal.jsonl",
  "boards": [{
    "name": "KX460 #0",
    "engines": [{
      "name": "Program",
      "fps": 25,
      "live_inputs": [
        {"name": "SDI 1", "flags": 5, "z": 100},
        {"name": "SDI 2", "flags": 5, "z": 101}
      ]
    }]
  }]
}
EOF
cat > "$demo/filmx.json" <<EOF
{"journal": "$demo/reader-journal.jsonl"}
EOF

# The demo movies are descriptors that the simulated movie reader plays.
printf '{"frames": 250, "fps": 25, "audio": [2]}\n' > "$demo/work/video/Colour bars.vmov"
printf '{"frames": 500, "fps": 25, "audio": [2, 2]}\n' > "$demo/work/video/Countdown.vmov"
printf '{"frames": 75, "fps": 25, "audio": [2], "pict_struct": "top"}\n' > "$demo/work/video/Station ident.vmov"

cat > "$demo/work/config.json" <<EOF
{
  "video": "./video",
  "web": "./web",
  "DUD7000": {"region": 1, "zone": 1, "port": 19999, "Zonecaster": "$bin/Zonecaster"},
  "authorization": false
}
EOF

cat <<EOF

vigilplay is starting on the simulated board.
  Open http://localhost:8015 in a browser; Ctrl-C stops the server.
  What goes on air:  grep on_air $demo/engine-journal.jsonl
  Its working directory, with config.json and the movies: $demo/work

EOF
cd "$demo/work"
export QV_SIM_KXEXT_SETUP=$demo/kxext.json
export QV_SIM_QVFILMX_SETUP=$demo/filmx.json
exec "$bin/vigilplay"
