#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing. With --fuzz,
# clang and its libFuzzer runtime as well, when no clang++ is on the path. With --docs, doxygen
# for `make docs` (CI does not need it).
set -euo pipefail
# dpkg-dev and file: `make package` (and its test) compute the packages' dependencies; groff-base:
# the packaging test reads the man pages.
packages=(g++ make cmake ccache pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libpugixml-dev libgmp-dev openssl dpkg-dev file groff-base)
# With --packaging, lintian, which the packaging test runs on the packages.
if [ "${1:-}" = "--packaging" ]; then
  packages=(lintian)
fi
if [ "${1:-}" = "--fuzz" ]; then
  packages=()
  if ! command -v clang++ >/dev/null 2>&1; then packages=(clang libclang-rt-dev); fi
elif [ "${1:-}" = "--docs" ]; then
  packages=(doxygen)
fi
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q || true
$SUDO apt-get install -y -q "${missing[@]}"
