#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang (libFuzzer, AddressSanitizer, UBSan) in
# $BUILD and runs each for $FUZZ_SECONDS seconds on a working copy of its seeds and
# regressions (FUZZ_TARGET=<name> runs that target alone). A crash, a leak, a hang or a failed property stops that target; its input is
# kept in $BUILD/artifacts/<target>/. Exits non-zero when any target found something.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build/fuzz}
FUZZ_SECONDS=${FUZZ_SECONDS:-60}
JOBS=${JOBS:-$(nproc)}
CC=${FUZZ_CC:-clang} CXX=${FUZZ_CXX:-clang++} \
  cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNORVANE_FUZZ=ON ${CMAKE_FLAGS:-}
cmake --build "$BUILD" -j "$JOBS" --target fuzzers mf_synth mfd_synth
# The seeds the fiscal-memory dump builder writes, every generation (into corpus/mf_split/ ...).
mkdir -p "$BUILD/corpus"
"$BUILD/tools/mf_synth" --seeds "$BUILD/corpus"
# The detail-tape dump builder's seeds, written afresh so a change of the builder reaches them.
# A folder of this run's own, so runs of single targets side by side do not race on it.
mfd_seeds=$(mktemp -d "$BUILD/mfd_seeds.XXXXXX")
trap 'rm -rf "$mfd_seeds"' EXIT
"$BUILD/tools/mfd_synth" --seeds "$mfd_seeds" >/dev/null
mkdir -p "$BUILD/corpus/mfd_run" "$BUILD/corpus/mfd3_run" "$BUILD/corpus/mfd4_run" "$BUILD/corpus/mfd_read_serial" \
  "$BUILD/corpus/mfd_text_tables" "$BUILD/corpus/mfd_config_date_patch"
cp "$mfd_seeds"/d_* "$BUILD/corpus/mfd_run/"
cp "$mfd_seeds"/g3_* "$BUILD/corpus/mfd3_run/"
cp "$mfd_seeds"/g4_* "$BUILD/corpus/mfd4_run/"
cp "$mfd_seeds"/d_* "$BUILD/corpus/mfd_read_serial/"
cp "$mfd_seeds"/tables_* "$BUILD/corpus/mfd_text_tables/"
cp "$mfd_seeds"/patch_* "$BUILD/corpus/mfd_config_date_patch/"
# The file run's first byte picks the generation (and the range): 8 default, 9 generation 3,
# 0x48 generation 4 (its seeds' own first byte, the counter choice, replaced), each over every
# day with the records carrying the COO.
mkdir -p "$BUILD/corpus/mfd_files"
for f in "$mfd_seeds"/d_*; do { printf '\010'; cat "$f"; } > "$BUILD/corpus/mfd_files/$(basename "$f")"; done
for f in "$mfd_seeds"/g3_*; do { printf '\011'; cat "$f"; } > "$BUILD/corpus/mfd_files/$(basename "$f")"; done
for f in "$mfd_seeds"/g4_*; do { printf '\110'; tail -c +2 "$f"; } > "$BUILD/corpus/mfd_files/$(basename "$f")"; done

failed=()
while read -r name; do
  [ -n "$name" ] || continue
  [ -z "${FUZZ_TARGET:-}" ] || [ "$name" = "$FUZZ_TARGET" ] || continue
  corpus="$BUILD/corpus/$name"
  artifacts="$BUILD/artifacts/$name"
  mkdir -p "$corpus" "$artifacts"
  for folder in "tests/fuzz/seeds/$name" "tests/fuzz/regressions/$name"; do
    if [ -d "$folder" ]; then cp -n "$folder"/* "$corpus"/ 2>/dev/null || true; fi
  done
  echo "== $name: ${FUZZ_SECONDS}s"
  if ! "$BUILD/tests/fuzz/${name}_fuzz" "$corpus" -max_total_time="$FUZZ_SECONDS" \
      -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$artifacts/" 2>"$BUILD/${name}.log"; then
    failed+=("$name")
    tail -n 40 "$BUILD/${name}.log"
  fi
  grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ +DONE)" "$BUILD/${name}.log" || true
done < "$BUILD/fuzz_targets.txt"

if [ ${#failed[@]} -ne 0 ]; then
  echo "Found faults in: ${failed[*]} (inputs in $BUILD/artifacts/)"
  exit 1
fi
echo "Every target ran ${FUZZ_SECONDS}s clean."
