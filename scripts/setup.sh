#!/usr/bin/env bash
# Installs every Debian package the project needs. Safe to re-run; quick when
# everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config mold git python3
  clang clang-format clang-tidy libclang-rt-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev libbox2d-dev
  zlib1g-dev liblzo2-dev libpng-dev libjpeg-dev libsdl2-dev libcjson-dev libcurl4-openssl-dev libxml2-dev
  libjsonparser-dev libsqlite3-dev openssl sqlite3 uuid-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libssl-dev
  xvfb x11-apps libx11-dev libxtst-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${#missing[@]} package(s): ${missing[*]}"
  start=$SECONDS
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  echo "setup: updating the package lists"
  $SUDO apt-get update -q
  # -q keeps apt's per-package lines (what is fetched, unpacked and set up)
  # and drops only its progress bars, which a log cannot show.
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
  echo "setup: installed ${#missing[@]} package(s) in $((SECONDS - start)) s"
fi

# The mobile SDK's database key is a local setting, never committed: the
# environment variable ZOR_MSDK_DB_KEY, else a key file (ZOR_MSDK_DB_KEY_FILE,
# else ~/.config/zor/msdk_db_key). When neither is set, a new random key goes
# into the key file, readable by its owner only. The key is never printed.
if [ -z "${ZOR_MSDK_DB_KEY:-}" ]; then
  key_file="${ZOR_MSDK_DB_KEY_FILE:-${XDG_CONFIG_HOME:-$HOME/.config}/zor/msdk_db_key}"
  if [ ! -s "$key_file" ]; then
    mkdir -p "$(dirname "$key_file")"
    (umask 077 && openssl rand -hex 16 > "$key_file")
    echo "setup: made a local database key in $key_file"
  fi
fi
