#!/usr/bin/env bash
# Runs the demo programs against a fresh root folder, with a simulated printer on COM1, and
# shows what the library wrote.
set -euo pipefail
build=${1:-build/release}
root="$PWD/$build/demo-root"
rm -rf "$root"
mkdir -p "$root"
export NORVANE_ROOT="$root"
echo "== Root folder: $root"

# The printer: a simulator on <root>/dev/COM1 that answers at the pace of a real wire,
# stopped whatever happens to the demo.
"$build/tools/norvane_sim" --root "$root" --port 1 --pace examples/demo_printer.sim &
sim_pid=$!
trap 'kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  [ -e "$root/dev/COM1" ] && break
  sleep 0.1
done
[ -e "$root/dev/COM1" ] || { echo "the printer simulator did not start" >&2; exit 1; }

"$build/examples/demo"
echo
"$build/examples/printer_identity"
echo
"$build/examples/ticket_sale"
echo
"$build/examples/split_cotepe"
echo
"$build/examples/fiscal_day"
echo
for f in "$root"/CF/Logs/kolog_*.txt; do
  echo "== The Z reduction's trace line (the printer time it took):"
  tr -d '\r' < "$f" | grep -a 'PcT ' || echo "(none: the caller gave the date and time)"
done
echo
for f in "$root"/CF/Logs/kolog_*.txt; do
  echo "== Day log $f (CR LF line ends shown as lines):"
  tr -d '\r' < "$f"
done
for j in "$root"/CF/Korva/Norvane/DataFiles/*/Temp/temp_ctp.dat; do
  echo "== Journal $j:"
  "$build/tools/journal_print" "$j" "$root/keys/journal.mask"
done

# The detail tape's files: a synthetic day of the default generation, its files made through the
# file generator, the head of its mirror and the checker's verdict on each register file.
mfd="$root/mfd"
mkdir -p "$mfd"
echo
echo "== A synthetic detail-tape day and the files made from it:"
"$build/tools/mfd_synth" --gen default --seed 7 --days 1 --out "$mfd/day.bin"
"$build/tools/mfd_files" --gen default --dump "$mfd/day.bin" --prefix "$mfd/day"
echo
echo "== The head of the mirror $mfd/day_ESP.txt:"
sed -n '1,40p' "$mfd/day_ESP.txt" | tr -d '\r' | iconv -f WINDOWS-1252 -t UTF-8
echo
echo "== The checker on each file:"
for kind in cotepe:_CTP.txt paf:_PAF.txt sintegra:_SIN.txt sped:_SPED.txt xml:_.xml; do
  "$build/tools/regcheck" --kind "${kind%%:*}" "$mfd/day${kind#*:}" || true
done

# The memory run: a second simulated printer on COM2, of generation 4, serving two days of
# synthetic memories (fiscal memory and detail tape written by the builders), and the files of
# those days made through KORVA_Obter_Dados_MF_MFD_Progresso.
memory="$root/memory"
mkdir -p "$memory" "$root/files"
echo
echo "== The files of a simulated printer's memories:"
"$build/tools/norvane_sim" --write-memory "$memory" --gen 4
"$build/tools/norvane_sim" --root "$root" --port 2 --memory "$memory" examples/demo_printer.sim &
memory_pid=$!
trap 'kill "$sim_pid" "$memory_pid" 2>/dev/null || true; wait 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  [ -e "$root/dev/COM2" ] && break
  sleep 0.1
done
[ -e "$root/dev/COM2" ] || { echo "the memory simulator did not start" >&2; exit 1; }
"$build/examples/memory_files" 2 "$root/files/days"
echo
echo "== The checker on the memory run's files:"
for kind in cotepe:_CTP.txt paf:_PAF.txt sintegra:_SIN.txt sped:_SPED.txt xml:_.xml; do
  "$build/tools/regcheck" --kind "${kind%%:*}" "$root/files/days${kind#*:}" || true
done
