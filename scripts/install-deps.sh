#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need, and nothing else.
# Packages already present are left alone, so a second run does not touch apt at all.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsqlite3-dev sqlite3
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl1-mesa-dev fonts-nanum qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev python3
  libcli11-dev nlohmann-json3-dev libsimdjson-dev
  libexpat1-dev
  dbus
  hledger beancount
  nettle-dev
  clang libclang-rt-dev
  librsvg2-bin dpkg-dev lintian appstream desktop-file-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "error: these packages are missing and installing them needs root or sudo, which this user has not:" >&2
    echo "  ${missing[*]}" >&2
    echo "run this script as root, or install them with: apt-get install ${missing[*]}" >&2
    exit 1
  fi
  sudo_cmd=(sudo)
fi
echo "installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
if ! "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
  echo "error: could not install: ${missing[*]}" >&2
  exit 1
fi
