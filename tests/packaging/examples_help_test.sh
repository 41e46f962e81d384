#!/usr/bin/env bash
# Every example answers --help with its usage on standard output and runs nothing; an argument
# it does not take gets the usage on standard error, status 2, and runs nothing either. "Runs
# nothing" is read from the day log, which the settings switch on at load: it holds no call, and
# no example's own file or folder appears. COM1 points at no device, so a call that slipped
# through fails at once instead of probing a real port. Arguments: see common.sh.
source "$(dirname "$0")/common.sh"

examples=$(cd "$source/examples" && ls -- *.c | sed 's/\.c$//')
[ -n "$examples" ] || fail "no examples in $source/examples"
for example in $examples; do
  program=$build/examples/$example
  [ -x "$program" ] || fail "$program was not built (target demo_programs)"
  for option in --help --no-such-option; do
    root=$work/$example$option
    mkdir -p "$root/dev"
    ln -s "$work/no-such-device" "$root/dev/COM1"
    printf '<KORVA><FISCAL><Version>100</Version><Log>1</Log></FISCAL></KORVA>\n' >"$root/Norvane.xml"
    status=0
    NORVANE_ROOT=$root "$program" "$option" >"$work/out" 2>"$work/err" || status=$?
    if [ "$option" = --help ]; then
      [ "$status" -eq 0 ] || fail "$example --help: status $status: $(cat "$work/out" "$work/err")"
      usage=$work/out other=$work/err
      # Beyond the usage line it says what the program does.
      [ "$(wc -l <"$usage")" -ge 2 ] || fail "$example --help says only: $(cat "$usage")"
    else
      [ "$status" -eq 2 ] || fail "$example $option: status $status: $(cat "$work/out" "$work/err")"
      usage=$work/err other=$work/out
    fi
    grep -qE "^usage: $example( |$)" <(head -n 1 "$usage") ||
      fail "$example $option: no usage line first: $(cat "$usage")"
    [ ! -s "$other" ] || fail "$example $option also wrote: $(cat "$other")"

    logs=("$root"/CF/kolog_*.txt)
    [ -f "${logs[0]}" ] || fail "$example $option: the settings did not switch the log on"
    ! grep -aq 'HLI ' "${logs[@]}" ||
      fail "$example $option called the library: $(grep -a 'HLI ' "${logs[@]}")"
    for made in CF/Logs demo; do
      [ ! -e "$root/$made" ] || fail "$example $option made $made"
    done
  done
done
echo "every example answers --help and runs nothing: $(echo $examples)"
