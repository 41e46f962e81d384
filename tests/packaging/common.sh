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
