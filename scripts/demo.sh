#!/usr/bin/env bash
# Runs the example programs against simulated printers in a fresh root folder. Each step prints
# one line of what it did and whether it passed (with the example programs' own short answers);
# everything the steps print, the day log and the journal included, goes to a log file named at
# the end, under the summary.
set -uo pipefail
build=${1:-build/release}
case $build in
  /*) ;;
  *) build=$PWD/$build ;;
esac
root="$build/demo-root"
log="$build/demo.log"
rm -rf "$root"
mkdir -p "$root"
: >"$log"
export NORVANE_ROOT="$root"

passed=0
failed=()
pids=()
stop_simulators() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap stop_simulators EXIT

# step TITLE SHOW COMMAND...: runs COMMAND with its output in the log; SHOW=1 also prints that
# output indented (the examples' answers are a few lines each).
step() {
  local title=$1 show=$2 status out
  shift 2
  out=$(mktemp)
  { echo; echo "== $title"; echo "\$ $*"; } >>"$log"
  "$@" >"$out" 2>&1
  status=$?
  tr -d '\r' <"$out" >>"$log"
  if [ "$status" -eq 0 ]; then
    printf '  pass  %s\n' "$title"
    passed=$((passed + 1))
  else
    printf '  FAIL  %s (exit status %d)\n' "$title" "$status"
    failed+=("$title")
  fi
  if [ "$show" = 1 ] || [ "$status" -ne 0 ]; then
    tr -d '\r' <"$out" | sed 's/^/        /' | head -n 30
  fi
  rm -f "$out"
  return "$status"
}

# A simulated printer on <root>/dev/COM<port>, waited for until its port appears.
start_simulator() {
  local port=$1
  shift
  "$build/tools/norvane_sim" --root "$root" --port "$port" "$@" >>"$log" 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do
    [ -e "$root/dev/COM$port" ] && return 0
    sleep 0.1
  done
  echo "no simulated printer appeared on COM$port" >&2
  return 1
}

lines_of() { tr -d '\r' <"$1" | wc -l; }

echo "Norvane demo: root folder $root"
echo

# The COM1 printer's memories: its identity (the 20-character serial number the day's files are
# named from) and a fiscal memory, empty at first, that gains each reduction the printer makes,
# so that the Z's fiscal-memory increment holds its day.
printer_memory="$root/printer-memory"
write_printer_memory() {
  mkdir -p "$printer_memory" &&
    printf '%s\n' "serial KV070512345670000001" "model RQ-P59 RIDI" "build 298" "capability 0" \
      "grand_total 0" >"$printer_memory/memory.txt"
}
# The Ato COTEPE file the Z made in the data folder (KO0...), read by the checker.
check_day_cotepe() {
  local f found=1
  for f in "$root"/CF/Korva/Norvane/DataFiles/KO0*; do
    [ -f "$f" ] || continue
    "$build/tools/regcheck" --kind cotepe "$f" || return 1
    found=0
  done
  [ "$found" -eq 0 ] || echo "no Ato COTEPE file in $root/CF/Korva/Norvane/DataFiles"
  return "$found"
}

echo "A simulated printer on COM1, answering at the pace of a real wire:"
if step "norvane_sim --memory: the COM1 printer's memories (memory.txt)" 0 write_printer_memory &&
   step "start the printer simulator on COM1 (examples/demo_printer.sim)" 0 \
     start_simulator 1 --pace --memory "$printer_memory" examples/demo_printer.sim; then
  step "first_program: open COM1, read the clock, read the status, close" 1 \
    "$build/examples/first_program"
  step "demo: switch the day log on, ask the library's version" 1 "$build/examples/demo"
  step "printer_identity: model, serial number, firmware build, clock, counters, status" 1 \
    "$build/examples/printer_identity"
  step "fiscal_day: open the day, sell one ticket, print an X reading, run the Z reduction" 1 \
    "$build/examples/fiscal_day"
  step "regcheck: the checker finds nothing wrong in the Z's Ato COTEPE file" 1 check_day_cotepe
  step "ticket_sale: sell one item on the next day's first fiscal ticket, pay and close it" 1 \
    "$build/examples/ticket_sale"
  step "split_cotepe: split an Ato COTEPE file into one file per Z reduction" 1 \
    "$build/examples/split_cotepe"
fi

# The day log's clock line holds three clocks in seconds since 1970: the computer's (PcT), the
# printer's as read before the reduction (RtcT) and the date and time the reduction is given
# (NewRtcT). Each line is shown with those three as local dates.
show_trace() {
  local f line pc rtc new
  for f in "$root"/CF/Logs/kolog_*.txt; do
    while IFS= read -r line; do
      echo "$line"
      read -r pc rtc new < <(awk '{ for (i = 1; i < NF; i++) {
          if ($i == "PcT") p = $(i + 1); if ($i == "RtcT") r = $(i + 1); if ($i == "NewRtcT") n = $(i + 1) }
        print p, r, n }' <<<"$line")
      [ -n "$new" ] || return 1
      echo "computer's clock (PcT): $(date -d "@$pc" '+%F %T')"
      echo "printer's clock before the reduction (RtcT): $(date -d "@$rtc" '+%F %T')"
      echo "date and time given to the reduction (NewRtcT): $(date -d "@$new" '+%F %T')"
    done < <(tr -d '\r' <"$f" | grep -a 'PcT ')
  done
}
show_day_logs() {
  local f
  for f in "$root"/CF/Logs/kolog_*.txt; do
    [ -s "$f" ] || return 1
    echo "$f: $(lines_of "$f") lines"
    tr -d '\r' <"$f"
  done
}
show_journals() {
  local j found=1
  for j in "$root"/CF/Korva/Norvane/DataFiles/*/Temp/temp_ctp.dat; do
    [ -e "$j" ] || continue
    echo "$j"
    "$build/tools/journal_print" "$j" "$root/keys/journal.mask" || return 1
    found=0
  done
  return "$found"
}
step "the Z reduction's clock line in the day log: the computer's and the printer's clocks" 1 show_trace
step "journal_print: the fiscal journal the sale left (in the log file)" 0 show_journals

# The detail tape's files: a synthetic day of the default generation, its files made through the
# file generator and each register file read back by the independent checker.
echo
echo "The files of a synthetic detail-tape day:"
mfd="$root/mfd"
mkdir -p "$mfd"
step "mfd_synth: write a synthetic detail-tape day of the default generation" 0 \
  "$build/tools/mfd_synth" --gen default --seed 7 --days 1 --out "$mfd/day.bin"
step "mfd_files: make the day's six files from it" 1 \
  "$build/tools/mfd_files" --gen default --dump "$mfd/day.bin" --prefix "$mfd/day"
show_mirror_head() { sed -n '1,40p' "$mfd/day_ESP.txt" | tr -d '\r' | iconv -f WINDOWS-1252 -t UTF-8; }
step "the head of the mirror day_ESP.txt (in the log file)" 0 show_mirror_head
for kind in cotepe:_CTP.txt paf:_PAF.txt sintegra:_SIN.txt sped:_SPED.txt xml:_.xml; do
  step "regcheck: the checker finds nothing wrong in day${kind#*:}" 1 \
    "$build/tools/regcheck" --kind "${kind%%:*}" "$mfd/day${kind#*:}"
done

# The memory run: a second simulated printer on COM2, of generation 4, serving two days of
# synthetic memories, and the files of those days made through KORVA_Obter_Dados_MF_MFD_Progresso.
echo
echo "The files of a simulated generation 4 printer's memories, on COM2:"
memory="$root/memory"
mkdir -p "$memory" "$root/files"
step "norvane_sim --write-memory: two synthetic days of a generation 4 printer" 0 \
  "$build/tools/norvane_sim" --write-memory "$memory" --gen 4
if step "start the memory simulator on COM2" 0 \
     start_simulator 2 --memory "$memory" examples/demo_printer.sim; then
  step "memory_files: download both memories of the two days and make every file" 1 \
    "$build/examples/memory_files" 2 "$root/files/days"
  for kind in cotepe:_CTP.txt paf:_PAF.txt sintegra:_SIN.txt sped:_SPED.txt xml:_.xml; do
    step "regcheck: the checker finds nothing wrong in days${kind#*:}" 1 \
      "$build/tools/regcheck" --kind "${kind%%:*}" "$root/files/days${kind#*:}"
  done
fi

echo
step "the library's day log of the whole demo, CF/Logs/kolog_<day>.txt (in the log file)" 0 \
  show_day_logs
echo
total=$((passed + ${#failed[@]}))
if [ ${#failed[@]} -eq 0 ]; then
  echo "Demo summary: all $total steps passed."
else
  echo "Demo summary: ${#failed[@]} of $total steps failed:"
  printf '  %s\n' "${failed[@]}"
fi
echo "Files written under $root"
echo "Full log: $log"
[ ${#failed[@]} -eq 0 ]
