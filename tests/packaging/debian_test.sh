#!/usr/bin/env bash
# Builds the Debian packages as `make package` does and checks that together they hold exactly
# what the install rules install under /usr, split into library, development files and
# programs, with their dependencies computed. Arguments: see common.sh.
source "$(dirname "$0")/common.sh"

quiet cpack --config "$build/CPackConfig.cmake" -B "$work/packages"
arch=$(dpkg --print-architecture)
runtime=$work/packages/libnorvane${major}_${version}_$arch.deb
dev=$work/packages/libnorvane-dev_${version}_$arch.deb
tools=$work/packages/norvane-tools_${version}_$arch.deb
diff <(printf '%s\n' "$runtime" "$dev" "$tools" | sort) <(ls "$work"/packages/*.deb | sort) ||
  fail "the packages made differ from the three expected (< expected, > made)"

# The files of a package, as absolute paths, sorted (folders left out).
contents() {
  dpkg-deb --contents "$1" | awk '{ print $6 }' | sed 's|^\.||' | grep -v '/$' | sort
}
install_into "$work/stage" /usr
diff <(files_under "$work/stage") <(cat <(contents "$runtime") <(contents "$dev") <(contents "$tools") | sort) ||
  fail "the packages do not hold exactly the installed files (< installed, > packaged)"
# Which package holds what.
diff <(printf '%s\n' "/usr/$libdir/libnorvane.so.$major" "/usr/$libdir/libnorvane.so.$version") \
  <(contents "$runtime") || fail "libnorvane$major holds other files"
diff <(printf '%s\n' "/usr/$bindir/journal_print" "/usr/$bindir/norvane_sim" \
  "/usr/$datadir/doc/norvane-tools/demo_printer.sim") <(contents "$tools") ||
  fail "norvane-tools holds other files"

field() { dpkg-deb --field "$1" "$2"; }
for deb in "$runtime" "$dev" "$tools"; do
  [ "$(field "$deb" Version)" = "$version" ] || fail "$deb has version $(field "$deb" Version)"
done
# Dependencies: the library's and the programs' from what they link, the development package's
# from the owners of the .pc files its norvane.pc requires.
depends=$(field "$runtime" Depends)
[[ $depends == *libc6* && $depends == *libgmp* && $depends == *libpugixml* ]] ||
  fail "libnorvane$major depends on: $depends"
depends=$(field "$tools" Depends)
[[ $depends == *libc6* && $depends != *libnorvane* ]] || fail "norvane-tools depends on: $depends"
depends=$(field "$dev" Depends)
[[ $depends == *"libnorvane$major (= $version)"* && $depends == *libgmp-dev* &&
   $depends == *libpugixml-dev* ]] || fail "libnorvane-dev depends on: $depends"
# Other packages' dependencies on the library come from its shlibs entry.
shlibs=$(dpkg-deb --info "$runtime" shlibs)
grep -qx "libnorvane $major libnorvane$major (>= $version)" <<<"$shlibs" || fail "shlibs: $shlibs"

# The packaged library and programs keep the build's hardening (stripping keeps what is checked).
dpkg-deb --extract "$runtime" "$work/unpacked"
dpkg-deb --extract "$tools" "$work/unpacked"
check_hardening "$work/unpacked/usr/$libdir/libnorvane.so.$version" fortified
for program in norvane_sim journal_print; do
  check_hardening "$work/unpacked/usr/$bindir/$program"
done

# The packaged norvane.pc names the packages' prefix.
dpkg-deb --fsys-tarfile "$dev" | tar -xOf - "./usr/$libdir/pkgconfig/norvane.pc" >"$work/norvane.pc"
grep -qx "prefix=/usr" "$work/norvane.pc" || fail "packaged norvane.pc: $(cat "$work/norvane.pc")"
echo "three packages, $(files_under "$work/stage" | wc -l) files"
