#!/usr/bin/env bash
# Installs every Debian 12 package the project needs to build, test and run.
# Quick when everything is already present: apt is only touched for missing packages.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config clang libclang-rt-14-dev
  # Qt 5.15
  qtbase5-dev qtdeclarative5-dev qtwebengine5-dev libqt5webview5-dev libqt5networkauth5-dev
  qtvirtualkeyboard-plugin qml-module-qtquick-virtualkeyboard qml-module-qtquick2 qml-module-qtquick-controls2
  qml-module-qtquick-window2 qml-module-qtquick-layouts qtquickcontrols2-5-dev libqt5svg5-dev
  # protocol, storage, formats
  protobuf-compiler libprotobuf-dev libhidapi-dev libsqlite3-dev nlohmann-json3-dev
  libspdlog-dev libfmt-dev libbotan-2-dev liblz4-dev
  # threading and containers
  libsingleapplication-dev libreaderwriterqueue-dev libconcurrentqueue-dev libboost-dev
  # audio
  libfftw3-dev libsndfile1-dev libsoxr-dev
  # the tone-network tools (symbolic circuit analysis); the impedance curves' placement recipes
  # (integer programs)
  python3-sympy python3-pulp coinor-cbc
  # platform
  libudev-dev qtkeychain-qt5-dev
  # the desktop entry's check
  desktop-file-utils
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "bootstrap: installing ${#missing[@]} packages: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
