# Installs the debug information of the library under <prefix>/lib/debug/.build-id/, where gdb
# finds it by the build ID the stripped library keeps. NORVANE_LIBRARY_FILE (the built library,
# with its debug information), NORVANE_OBJCOPY and NORVANE_READELF are set by the install rule.
execute_process(COMMAND ${NORVANE_READELF} -n ${NORVANE_LIBRARY_FILE} OUTPUT_VARIABLE notes
                RESULT_VARIABLE failed)
if(failed OR NOT notes MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
  message(FATAL_ERROR "${NORVANE_LIBRARY_FILE} has no build ID: no debug file can be installed")
endif()
set(debug_dir "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/lib/debug/.build-id/${CMAKE_MATCH_1}")
set(debug_file "${debug_dir}/${CMAKE_MATCH_2}.debug")
# Each folder made here is 0755, whatever the installer's umask; folders already there stay.
string(REPLACE "/" ";" parts "${debug_dir}")
set(folder "")
foreach(part IN LISTS parts)
  if(part STREQUAL "")
    continue()
  endif()
  set(folder "${folder}/${part}")
  if(NOT IS_DIRECTORY "${folder}")
    file(MAKE_DIRECTORY "${folder}")
    file(CHMOD "${folder}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                                   GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
message(STATUS "Installing: ${debug_file}")
execute_process(COMMAND ${NORVANE_OBJCOPY} --only-keep-debug --compress-debug-sections
                        ${NORVANE_LIBRARY_FILE} ${debug_file} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "objcopy could not write ${debug_file}")
endif()
file(CHMOD "${debug_file}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
