# Shared by the packaging tests: their arguments, a scratch folder and the expected file list.
#   <build> <source> <version> <C compiler> <CMake generator> <libdir> <includedir> <bindir>
#   <datadir> <config> [<sanitizer flag> ...]
set -euo pipefail

build=$1 source=$2 version=$3 cc=$4 generator=$5
libdir=$6 includedir=$7 bindir=$8 datadir=$9 config=${10}
sanitize=("${@:11}")
major=${version%%.*}
mandir=$datadir/man

work=$(mktemp -d "${TMPDIR:-/tmp}/norvane-packaging.XXXXXX")
cleanups=()
cleanup() {
  local c
  for c in "${cleanups[@]}"; do eval "$c" || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Runs a command quietly; shows its output when it fails.
quiet() {
  local log="$work/command.log"
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    fail "$*"
  fi
}

# Every file and link the install rules put under prefix $1, sorted; nothing else may appear.
expected_files() {
  local p=$1
  sort <<LIST
$p/$bindir/journal_print
$p/$bindir/norvane_sim
$p/$datadir/doc/norvane-tools/demo_printer.sim
$p/$mandir/man1/journal_print.1.gz
$p/$mandir/man1/norvane_sim.1.gz
$p/$includedir/norvane.h
$p/$libdir/cmake/norvane/norvaneConfig.cmake
$p/$libdir/cmake/norvane/norvaneConfigVersion.cmake
$p/$libdir/cmake/norvane/norvaneTargets-$config.cmake
$p/$libdir/cmake/norvane/norvaneTargets.cmake
$p/$libdir/libnorvane.so
$p/$libdir/libnorvane.so.$major
$p/$libdir/libnorvane.so.$version
$p/$libdir/pkgconfig/norvane.pc
LIST
}

# The files and links under folder $1, as absolute paths of the installed system, sorted.
files_under() {
  (cd "$1" && find . \( -type f -o -type l \) | sed 's|^\.||' | sort)
}

# Installs the build into folder $1 (DESTDIR) with prefix $2, stripped, as `make install` does.
install_into() {
  quiet env DESTDIR="$1" cmake --install "$build" --prefix "$2" --strip
}

# The build ID of ELF file $1 (lower-case hexadecimal), empty when it has none.
build_id() {
  readelf -n "$1" | awk '/Build ID:/ { print $3 }'
}

# Whether ELF file $1 carries debug information.
has_debug_info() {
  local sections
  sections=$(readelf -S --wide "$1")
  grep -qE ' \.(z)?debug_info ' <<<"$sections"
}

# The distribution's hardening as the build applied it, from NORVANE_HARDENING: "full" (an
# optimised build), "bindnow" (an unoptimised one, whose libc calls cannot be fortified) or
# "off". Checks ELF file $1: a read-only GOT bound at load (RELRO and BIND_NOW); in full, also
# the stack protector and, with $2 "fortified" (the library, whose code is all built fortified),
# libc calls imported in their checking forms (__*_chk).
check_hardening() {
  local file=$1 fortified=${2:-} segments dynamic imports
  [ "${NORVANE_HARDENING:-off}" = off ] && return 0
  # Whole outputs first: grep -q stops reading early, which pipefail would count as a failure.
  segments=$(readelf -lW "$file") || fail "readelf -l $file"
  dynamic=$(readelf -dW "$file") || fail "readelf -d $file"
  grep -q 'GNU_RELRO' <<<"$segments" || fail "$file has no RELRO segment"
  grep -Eq '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' <<<"$dynamic" ||
    fail "$file is not bound at load (no BIND_NOW)"
  [ "$NORVANE_HARDENING" = full ] || return 0
  imports=$(nm -D --undefined-only "$file") || fail "nm -D $file"
  grep -Eq ' __stack_chk_fail(@|$)' <<<"$imports" || fail "$file has no stack protector"
  [ "$fortified" = fortified ] || return 0
  grep -Eq ' __[a-z0-9_]*[a-z0-9]_chk(@|$)' <<<"${imports//__stack_chk_fail/}" ||
    fail "$file imports no fortified libc call (__*_chk)"
}
