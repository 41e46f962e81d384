#!/usr/bin/env bash
# Runs the demo programs against a fresh root folder and shows what the library wrote.
set -euo pipefail
build=${1:-build/release}
root="$PWD/$build/demo-root"
rm -rf "$root"
mkdir -p "$root"
export NORVANE_ROOT="$root"
echo "== Root folder: $root"
"$build/examples/demo"
echo
for f in "$root"/CF/Logs/kolog_*.txt; do
  echo "== Day log $f (CR LF line ends shown as lines):"
  tr -d '\r' < "$f"
done
