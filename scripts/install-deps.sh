#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Safe to run
# again: it only calls apt when something is missing, and refreshes the
# package lists once per run at most.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config ccache mold
  # packages (scripts/package.sh) and their tests: dpkg-shlibdeps comes with
  # dpkg-dev, deb-systemd-helper with init-system-helpers
  dpkg-dev fakeroot lintian init-system-helpers
  # libraries
  libevent-dev libzip-dev zlib1g-dev libbz2-dev libssl-dev uuid-dev
  nlohmann-json3-dev libfmt-dev libcli11-dev libsystemd-dev libcrypt-dev zip
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  util-linux iproute2 binutils
  # the playout server's load benchmark
  wrk
  # fuzz targets: libFuzzer and the sanitizer runtimes come with clang
  clang libclang-rt-14-dev
  # test peers
  ffmpeg x264 libjpeg-turbo-progs python3 python3-crcmod python3-cbor2 openssl
  libavutil-dev libswscale-dev
  # kernel and codec peers of the image library's tests and benchmarks (the
  # module links none of them)
  libyuv-dev libavfilter-dev libavcodec-dev libturbojpeg0-dev libjpeg62-turbo-dev
  libpixman-1-dev
  # second decoders of the intra-frame codecs' oracle tests
  libavformat-dev libdv4-dev libdv-bin mpeg2dec libmpeg2-4-dev
  # portable stand-ins of instruction sets this machine may lack, so their
  # rows are checked everywhere
  libsimde-dev
  tshark qemu-user
  # the sample server's page test, in a real headless browser
  chromium chromium-driver
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  sudo=sudo
else
  sudo=
fi
export DEBIAN_FRONTEND=noninteractive
# tshark asks whether non-root users may capture; answer for it.
echo "wireshark-common wireshark-common/install-setuid boolean false" | $sudo debconf-set-selections
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
