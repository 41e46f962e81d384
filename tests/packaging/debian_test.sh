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
runtime_dbgsym=$work/packages/libnorvane$major-dbgsym_${version}_$arch.ddeb
tools_dbgsym=$work/packages/norvane-tools-dbgsym_${version}_$arch.ddeb
diff <(printf '%s\n' "$runtime" "$dev" "$tools" | sort) <(ls "$work"/packages/*.deb | sort) ||
  fail "the packages made differ from the three expected (< expected, > made)"
diff <(printf '%s\n' "$runtime_dbgsym" "$tools_dbgsym") <(ls "$work"/packages/*.ddeb) ||
  fail "the debug symbols packages differ from the two expected (< expected, > made)"

# The files of a package, as absolute paths, sorted (folders left out).
contents() {
  dpkg-deb --contents "$1" | awk '{ print $6 }' | sed 's|^\.||' | grep -v '/$' | sort
}
# Each package's own copyright file and changelog (changelog.gz: the packages are native), which
# a plain install leaves out; and the HTML reference in the development package when `make docs`
# has built it.
docs_of() { printf '%s\n' "/usr/$datadir/doc/$1/changelog.gz" "/usr/$datadir/doc/$1/copyright"; }
reference() {
  [ -d "$build/docs/html" ] || return 0
  files_under "$build/docs/html" | sed "s|^|/usr/$datadir/doc/libnorvane-dev/html|"
}
package_docs() { { docs_of "libnorvane$major"; docs_of libnorvane-dev; docs_of norvane-tools; reference; } | sort; }
install_into "$work/stage" /usr
diff <(cat <(files_under "$work/stage") <(package_docs) | sort) \
  <(cat <(contents "$runtime") <(contents "$dev") <(contents "$tools") | sort) ||
  fail "the packages do not hold exactly the installed files and their docs (< expected, > packaged)"
# Which package holds what.
diff <(printf '%s\n' "/usr/$libdir/libnorvane.so.$major" "/usr/$libdir/libnorvane.so.$version" \
  "$(docs_of "libnorvane$major")" | sort) <(contents "$runtime") ||
  fail "libnorvane$major holds other files"
diff <(printf '%s\n' "/usr/$bindir/journal_print" "/usr/$bindir/norvane_sim" \
  "/usr/$datadir/doc/norvane-tools/demo_printer.sim" "/usr/$mandir/man1/journal_print.1.gz" \
  "/usr/$mandir/man1/norvane_sim.1.gz" "$(docs_of norvane-tools)" | sort) <(contents "$tools") ||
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
# The development package needs the library alone: only the shared library is installed, so
# nothing links GMP or pugixml but the library itself.
depends=$(field "$dev" Depends)
[ "$depends" = "libnorvane$major (= $version)" ] || fail "libnorvane-dev depends on: $depends"
# Other packages' dependencies on the library come from its shlibs entry; the loader's cache is
# refreshed by the ldconfig trigger alone, with no maintainer script of its own.
shlibs=$(dpkg-deb --info "$runtime" shlibs)
grep -qx "libnorvane $major libnorvane$major (>= $version)" <<<"$shlibs" || fail "shlibs: $shlibs"
triggers=$(dpkg-deb --info "$runtime" triggers)
[ "$triggers" = "activate-noawait ldconfig" ] || fail "libnorvane$major triggers: $triggers"
for deb in "$runtime" "$dev" "$tools"; do
  for script in preinst postinst prerm postrm; do
    ! dpkg-deb --info "$deb" "$script" >/dev/null 2>&1 || fail "$deb has a $script script"
  done
done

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
! grep -q '^Requires' "$work/norvane.pc" || fail "packaged norvane.pc requires: $(grep '^Requires' "$work/norvane.pc")"

# The copyright file of every package: machine-readable, naming the holder and the MIT (Expat)
# licence with the very text of LICENSE. The changelog: the Debian format, its newest entry the
# packages' version, compressed without a name or time stamp. A debug symbols package's
# documentation folder is a link to that of the package it serves, from the same source.
extract() { dpkg-deb --fsys-tarfile "$1" | tar -xOf - ".$2"; }
for pair in "$runtime_dbgsym:libnorvane$major" "$tools_dbgsym:norvane-tools"; do
  deb=${pair%%:*} served=${pair#*:}
  dpkg-deb --contents "$deb" | grep -q " \./usr/$datadir/doc/$served-dbgsym -> $served\$" ||
    fail "$served-dbgsym's documentation is not its package's: $(dpkg-deb --contents "$deb" | grep /doc/)"
done
for deb in "$runtime" "$dev" "$tools" "$runtime_dbgsym" "$tools_dbgsym"; do
  [ "$(field "$deb" Source)" = norvane ] || fail "$deb comes from source $(field "$deb" Source)"
done
for deb in "$runtime" "$dev" "$tools"; do
  package=$(field "$deb" Package)
  extract "$deb" "/usr/$datadir/doc/$package/copyright" >"$work/copyright"
  head -n 1 "$work/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
    fail "$package: the copyright file is not in the machine-readable format"
  grep -qx 'Copyright: [0-9-]* Norvane developers' "$work/copyright" || fail "$package: no copyright holder"
  grep -qx 'License: Expat' "$work/copyright" || fail "$package: no Expat licence"
  # The closing licence paragraph, unindented, against LICENSE from its permission notice on.
  diff <(awk '/^License: Expat$/ { n = NR } { line[NR] = $0 } END { for (i = n + 1; i <= NR; i++) print line[i] }' \
         "$work/copyright" | sed 's/^ //; s/^\.$//') \
    <(sed -n '/^Permission is hereby granted/,$p' "$source/LICENSE") ||
    fail "$package: the copyright file's licence differs from LICENSE"

  extract "$deb" "/usr/$datadir/doc/$package/changelog.gz" >"$work/changelog.gz"
  header=$(od -An -tx1 -N8 "$work/changelog.gz" | tr -d ' ')
  [ "$header" = 1f8b080000000000 ] || fail "$package: changelog.gz carries a name or time ($header)"
  zcat "$work/changelog.gz" >"$work/changelog"
  grep -qx "norvane ($version) [a-z]*; urgency=[a-z]*" <(head -n 1 "$work/changelog") ||
    fail "$package: the changelog's newest entry is not version $version: $(head -n 1 "$work/changelog")"
  grep -qE '^ -- .+ <.+>  [A-Z][a-z]{2}, [0-9]{2} [A-Z][a-z]{2} [0-9]{4} [0-9:]{8} [+-][0-9]{4}$' "$work/changelog" ||
    fail "$package: the changelog has no trailer line"
done

# The man pages of the programs, one for each program the tools package installs.
for program in $(contents "$tools" | sed -n "s|^/usr/$bindir/||p"); do
  extract "$tools" "/usr/$mandir/man1/$program.1.gz" | zcat >"$work/$program.1" ||
    fail "norvane-tools has no man page for $program"
  grep -qx "$program"' \\- .*' "$work/$program.1" || fail "the man page of $program has no NAME line"
done

# The debug information of the library and of the programs, each in the -dbgsym package of its
# own package, under the build ID of the stripped file that package holds.
for pair in "$runtime:/usr/$libdir/libnorvane.so.$version" "$tools:/usr/$bindir/norvane_sim" \
            "$tools:/usr/$bindir/journal_print"; do
  deb=${pair%%:*} file=${pair#*:}
  package=$(field "$deb" Package)
  dbgsym=$work/packages/$package-dbgsym_${version}_$arch.ddeb
  extract "$deb" "$file" >"$work/stripped"
  ! has_debug_info "$work/stripped" || fail "$package holds $file with its debug information"
  id=$(build_id "$work/stripped")
  [ -n "$id" ] || fail "$file of $package has no build ID"
  listed=$(contents "$dbgsym")
  grep -qx "/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug" <<<"$listed" ||
    fail "$package-dbgsym has no debug file for $file (build ID $id): $listed"
  extract "$dbgsym" "/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug" >"$work/debug"
  has_debug_info "$work/debug" || fail "the debug file of $file holds no debug information"
  [[ $(field "$dbgsym" Depends) == *"$package (= $version)"* ]] ||
    fail "$package-dbgsym depends on: $(field "$dbgsym" Depends)"
done

# Every package's md5sums list each of its files once, by its path in the package (never the
# build folder's), with the file's digest: what `dpkg --verify` compares.
for deb in "$runtime" "$dev" "$tools" "$runtime_dbgsym" "$tools_dbgsym"; do
  rm -rf "$work/files"
  dpkg-deb --extract "$deb" "$work/files"
  dpkg-deb --info "$deb" md5sums >"$work/md5sums" || fail "$deb has no md5sums"
  diff <(sed 's/^[0-9a-f]\{32\}  //' "$work/md5sums" | sort) \
    <(cd "$work/files" && find . -type f | sed 's|^\./||' | sort) ||
    fail "$deb: md5sums do not list its files (< listed, > in the package)"
  (cd "$work/files" && md5sum --quiet -c "$work/md5sums") || fail "$deb: a digest of md5sums is wrong"
done

# lintian, installed by the set-up when missing, finds no error in the five packages.
if ! command -v lintian >/dev/null 2>&1; then
  quiet "$source/scripts/setup-deps.sh" --packaging
fi
# Its exit status is 1 for errors, 2 when it could not check.
status=0
lintian --no-tag-display-limit "$runtime" "$dev" "$tools" "$runtime_dbgsym" "$tools_dbgsym" \
  >"$work/lintian.txt" 2>&1 || status=$?
! grep -q '^E: ' "$work/lintian.txt" || fail "lintian reports errors: $(grep '^E: ' "$work/lintian.txt")"
[ "$status" -eq 0 ] || fail "lintian ended with status $status: $(cat "$work/lintian.txt")"
if [ -s "$work/lintian.txt" ]; then
  echo "lintian, no error:"
  cat "$work/lintian.txt"
fi

echo "five packages, $(files_under "$work/stage" | wc -l) installed files"
