#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR, builds printer_identity against the installed files
# alone (once with pkg-config, once with find_package(norvane)) and runs both against the
# installed printer simulator. Arguments: see common.sh.
source "$(dirname "$0")/common.sh"

prefix=/opt/norvane
stage=$work/stage
installed=$stage$prefix
install_into "$stage" "$prefix"

# Exactly the library, its links, the development files and the programs, all under the
# prefix: no static library, no test helper.
diff <(expected_files "$prefix") <(files_under "$stage") ||
  fail "the installed files differ from the expected list (< expected, > installed)"
lib=$installed/$libdir
[ "$(readlink "$lib/libnorvane.so")" = "libnorvane.so.$major" ] || fail "libnorvane.so link"
[ "$(readlink "$lib/libnorvane.so.$major")" = "libnorvane.so.$version" ] || fail "SONAME link"
soname=$(objdump -p "$lib/libnorvane.so.$version" | awk '$1 == "SONAME" { print $2 }')
[ "$soname" = "libnorvane.so.$major" ] || fail "SONAME is '$soname'"
check_hardening "$lib/libnorvane.so.$version" fortified
for program in norvane_sim journal_print; do
  check_hardening "$installed/$bindir/$program"
done

# Stripped, as `make install` installs: the library and the programs carry no debug information,
# which `make install-debug` puts apart, under the build ID the stripped library keeps.
for binary in "$lib/libnorvane.so.$version" "$installed/$bindir/norvane_sim" \
              "$installed/$bindir/journal_print"; do
  ! has_debug_info "$binary" || fail "$binary is installed with its debug information"
done
id=$(build_id "$lib/libnorvane.so.$version")
[ -n "$id" ] || fail "the installed library has no build ID"
debug_stage=$work/debug-stage
quiet env DESTDIR="$debug_stage" cmake --install "$build" --prefix "$prefix" --component debug
diff <(echo "$prefix/lib/debug/.build-id/${id:0:2}/${id:2}.debug") <(files_under "$debug_stage") ||
  fail "install-debug: another file than the debug file of build ID $id (< expected, > installed)"
debug_file=$debug_stage$prefix/lib/debug/.build-id/${id:0:2}/${id:2}.debug
has_debug_info "$debug_file" || fail "$debug_file holds no debug information"
[ "$(build_id "$debug_file")" = "$id" ] || fail "$debug_file belongs to another build"

# Under umask 000 every folder the install makes is 0755 and no file is writable by others;
# install-debug makes its folders the same way.
loose=$work/umask-stage
(
  umask 000
  install_into "$loose" "$prefix"
  quiet env DESTDIR="$loose" cmake --install "$build" --prefix "$prefix" --component debug
)
loose_modes=$(find "$loose" -mindepth 1 \( \( -type d ! -perm 0755 \) -o \( -type f -perm -o+w \) \) -print)
[ -z "$loose_modes" ] || fail "installed under umask 000, with modes others may write: $loose_modes"

# The man pages: one for every installed program, compressed, and read by groff without warning.
for program in $(ls "$installed/$bindir"); do
  page=$installed/$mandir/man1/$program.1.gz
  [ -f "$page" ] || fail "no man page for $program"
  gzip -t "$page" || fail "$page is not gzip data"
  warnings=$(zcat "$page" | groff -man -Tutf8 -ww -z 2>&1) || fail "groff fails on $page: $warnings"
  [ -z "$warnings" ] || fail "groff warns on $page: $warnings"
  grep -qx "$program"' \\- .*' <(zcat "$page") || fail "$page has no NAME line for $program"
done

# The examples are copied out of the source tree, so that only installed headers can serve.
cp "$source/examples/printer_identity.c" "$source/examples/demo.c" "$work/"

# pkg-config: the staged norvane.pc, its paths taken inside the DESTDIR.
export PKG_CONFIG_PATH=$lib/pkgconfig PKG_CONFIG_SYSROOT_DIR=$stage
pc_version=$(pkg-config --modversion norvane) || fail "pkg-config does not find norvane"
[ "$pc_version" = "$version" ] || fail "norvane.pc says version $pc_version"
read -r -a pc_flags <<<"$(pkg-config --cflags --libs norvane)"
[[ " ${pc_flags[*]} " == *" -I$installed/$includedir "* ]] || fail "cflags: ${pc_flags[*]}"
[[ " ${pc_flags[*]} " == *" -L$lib "* ]] || fail "libs: ${pc_flags[*]}"
for example in printer_identity demo; do
  quiet "$cc" -Wall -Wextra -Werror "${sanitize[@]}" -o "$work/${example}_pc" \
    "$work/$example.c" "${pc_flags[@]}"
done

# find_package(norvane) in a project of its own, finding nothing but the staged package.
quiet cmake -S "$source/tests/packaging/consumer" -B "$work/consumer" -G "$generator" \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_C_FLAGS="${sanitize[*]}" \
  -DCMAKE_EXE_LINKER_FLAGS="${sanitize[*]}" -DCMAKE_PREFIX_PATH="$installed" \
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF \
  -DNORVANE_VERSION="$version" -DNORVANE_VERSION_MAJOR="$major" \
  -DNORVANE_EXAMPLE="$work/printer_identity.c"
grep -qx "norvane_DIR:PATH=$lib/cmake/norvane" "$work/consumer/CMakeCache.txt" ||
  fail "find_package(norvane) took $(grep '^norvane_DIR' "$work/consumer/CMakeCache.txt")"
quiet cmake --build "$work/consumer"

# Every program loads the installed library, none the build's.
export LD_LIBRARY_PATH=$lib
for program in "$work/printer_identity_pc" "$work/demo_pc" "$work/consumer/printer_identity"; do
  # Whole output first: grep -q stops reading early and, under pipefail, ldd's broken pipe failed the check.
  loaded=$(ldd "$program")
  grep -q "libnorvane.so.$major => $lib/libnorvane.so.$major" <<<"$loaded" ||
    fail "$program does not load the installed library: $(grep norvane <<<"$loaded")"
done

# The installed programs explain themselves and name their version.
for program in norvane_sim journal_print; do
  "$installed/$bindir/$program" --help >"$work/help.txt" || fail "$program --help fails"
  grep -q "^usage: $program " "$work/help.txt" || fail "$program --help: $(cat "$work/help.txt")"
  "$installed/$bindir/$program" --version >"$work/version.txt" || fail "$program --version fails"
  [ "$(cat "$work/version.txt")" = "$program (norvane) $version" ] ||
    fail "$program --version: $(cat "$work/version.txt")"
done

# The demo printer of the installed simulator on COM1 of a scratch root.
root=$work/root
mkdir -p "$root"
export NORVANE_ROOT=$root
"$installed/$bindir/norvane_sim" --root "$root" --port 1 \
  "$installed/$datadir/doc/norvane-tools/demo_printer.sim" >"$work/sim.log" 2>&1 &
sim_pid=$!
cleanups+=("kill $sim_pid 2>/dev/null; wait $sim_pid 2>/dev/null")
for _ in $(seq 100); do
  [ -e "$root/dev/COM1" ] && break
  kill -0 "$sim_pid" 2>/dev/null || break
  sleep 0.1
done
[ -e "$root/dev/COM1" ] || fail "the simulator did not start: $(cat "$work/sim.log")"

"$work/demo_pc" >"$work/demo.out" || fail "demo: $(cat "$work/demo.out")"
grep -qx "KORVA_Obter_Versao_DLL -> 0, version \"$version\"" "$work/demo.out" ||
  fail "the library reports another version: $(cat "$work/demo.out")"

# Both builds of printer_identity read the demo printer as the build's own example does.
"$work/printer_identity_pc" >"$work/identity_pc.out" ||
  fail "printer_identity (pkg-config): $(cat "$work/identity_pc.out")"
"$work/consumer/printer_identity" >"$work/identity_cmake.out" ||
  fail "printer_identity (find_package): $(cat "$work/identity_cmake.out")"
env -u LD_LIBRARY_PATH "$build/examples/printer_identity" >"$work/identity_build.out" ||
  fail "the build's printer_identity: $(cat "$work/identity_build.out")"
for line in "KORVA_Serial_Abrir_Porta(9600, COM1) -> 0" "  serial number  KV07051234567" \
            "  model          RQ-P59 RIDI" "KORVA_Serial_Fechar_Porta -> 0"; do
  grep -qxF "$line" "$work/identity_pc.out" || fail "no '$line' in: $(cat "$work/identity_pc.out")"
done
diff "$work/identity_pc.out" "$work/identity_cmake.out" || fail "pkg-config and CMake builds differ"
diff "$work/identity_build.out" "$work/identity_pc.out" || fail "installed and build differ"

kill "$sim_pid"

# The first program where the port's device is gone (an adapter unplugged under its mapping):
# it prints the record the open left and fails; the README shows the program as it is.
unplugged=$work/root_unplugged
mkdir -p "$unplugged/dev"
ln -s "$work/no-such-adapter" "$unplugged/dev/COM1"
if NORVANE_ROOT=$unplugged env -u LD_LIBRARY_PATH "$build/examples/first_program" >"$work/first.out"; then
  fail "first_program succeeded without a device: $(cat "$work/first.out")"
fi
grep -qxF "COM1 did not open: status record 00000004000000000000 (link result 0004)" "$work/first.out" ||
  fail "first_program: $(cat "$work/first.out")"
awk '/^## A first program/ { section = 1 } section && /^```$/ { exit } section && shown { print }
     section && /^```c$/ { shown = 1 }' "$source/README.md" | diff - "$source/examples/first_program.c" >/dev/null ||
  fail "the README's first program is not examples/first_program.c"
wait "$sim_pid" || fail "the simulator ended with status $?: $(cat "$work/sim.log")"
cleanups=()

# The programs wrote under their root only, never under the prefix.
diff <(expected_files "$prefix") <(files_under "$stage") || fail "files appeared under the prefix"
[ -n "$(ls "$root/CF/Logs")" ] || fail "no day log under the root"
echo "installed under $prefix: $(expected_files "$prefix" | wc -l) files; examples built and run"
