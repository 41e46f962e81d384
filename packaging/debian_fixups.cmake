# Run by CPack once the packages are made (CPACK_POST_BUILD_SCRIPTS), on the packages in its
# staging folder, to mend what CPackDeb leaves wrong in them:
# - the debug symbols packages (.ddeb) list their files in md5sums under the build folder's
#   absolute path, which publishes it and breaks `dpkg --verify`, and they carry no copyright
#   file and no changelog: the md5sums are made again from the files, and each gets, as Debian's
#   own debug symbols packages do, its documentation folder as a link to the folder of the
#   package it serves and depends on (whose copyright file and changelog are the same), and the
#   source name the other packages carry;
# - the library's package calls ldconfig from a postinst and a postrm of CPack's making, beside
#   the ldconfig trigger it declares (packaging/debian/triggers): the two scripts go.
find_program(NORVANE_DPKG_DEB dpkg-deb REQUIRED)

# The control field of a package's unpacked control file.
function(norvane_control_field root field out)
  file(STRINGS "${root}/DEBIAN/control" lines REGEX "^${field}: ")
  string(REGEX REPLACE "^${field}: " "" value "${lines}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# Makes folder ${dir} and the folders above it up to ${root}, each 0755 whatever the umask.
function(norvane_make_folders root dir)
  file(MAKE_DIRECTORY "${root}/${dir}")
  while(NOT dir STREQUAL "" AND NOT dir STREQUAL ".")
    file(CHMOD "${root}/${dir}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
         GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    get_filename_component(dir "${dir}" DIRECTORY)
  endwhile()
endfunction()

# md5sums from the files of the unpacked package, by their paths in it.
function(norvane_refresh_sums root)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${root}" "${root}/*")
  list(FILTER files EXCLUDE REGEX "^DEBIAN/")
  list(SORT files)
  set(sums "")
  foreach(f IN LISTS files)
    if(NOT IS_SYMLINK "${root}/${f}")
      file(MD5 "${root}/${f}" md5)
      string(APPEND sums "${md5}  ${f}\n")
    endif()
  endforeach()
  file(WRITE "${root}/DEBIAN/md5sums" "${sums}")
  file(CHMOD "${root}/DEBIAN/md5sums" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()

foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name "${deb}" NAME)
  set(is_dbgsym OFF)
  set(is_runtime OFF)
  if(name MATCHES "\\.ddeb$")
    set(is_dbgsym ON)
  elseif(name MATCHES "^${CPACK_NORVANE_RUNTIME_PACKAGE}_.*\\.deb$")
    set(is_runtime ON)
  else()
    continue()
  endif()
  set(root "${deb}.unpacked")
  file(REMOVE_RECURSE "${root}")
  execute_process(COMMAND ${NORVANE_DPKG_DEB} --raw-extract "${deb}" "${root}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "dpkg-deb could not unpack ${deb}")
  endif()
  if(is_dbgsym)
    norvane_control_field("${root}" Package package)
    string(REGEX REPLACE "-dbgsym$" "" served "${package}")
    norvane_make_folders("${root}" "usr/share/doc")
    file(CREATE_LINK "${served}" "${root}/usr/share/doc/${package}" SYMBOLIC)
    file(READ "${root}/DEBIAN/control" control)
    if(NOT control MATCHES "\nSource: ")
      string(REGEX REPLACE "\nVersion: " "\nSource: ${CPACK_DEBIAN_PACKAGE_SOURCE}\nVersion: " control
             "${control}")
      file(WRITE "${root}/DEBIAN/control" "${control}")
    endif()
    norvane_refresh_sums("${root}")
  else()
    file(REMOVE "${root}/DEBIAN/postinst" "${root}/DEBIAN/postrm")
  endif()
  execute_process(COMMAND ${NORVANE_DPKG_DEB} --root-owner-group --build "${root}" "${deb}"
                  OUTPUT_QUIET RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "dpkg-deb could not make ${deb} again")
  endif()
  file(REMOVE_RECURSE "${root}")
endforeach()
