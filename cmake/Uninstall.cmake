# `make uninstall`: removes from DESTDIR + PREFIX every file that this build tree installs
# there, then the program's own folders (share/orrery, lib/orrery, share/doc/orrery) when
# nothing else is left in them. The list of files is the install's own: the tree is installed
# once more into a scratch folder and what lands there is what goes. Folders shared with other
# programs (bin, the icon theme, the manual) stay.
#
#   DESTDIR=... cmake -DBUILD=build -DPREFIX=/usr/local -P cmake/Uninstall.cmake
cmake_minimum_required(VERSION 3.16)

get_filename_component(BUILD "${BUILD}" ABSOLUTE)
string(RANDOM LENGTH 8 tag)
set(scratch ${BUILD}/uninstall-list-${tag})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${scratch}
                        ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE_RECURSE ${scratch})
  message(FATAL_ERROR "cannot list what ${BUILD} installs (is it built?)")
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${scratch} ${scratch}/*)
file(GLOB_RECURSE folders LIST_DIRECTORIES true RELATIVE ${scratch} ${scratch}/*)
file(REMOVE_RECURSE ${scratch})

set(removed 0)
foreach(file ${files})
  set(target "$ENV{DESTDIR}/${file}")
  if(EXISTS "${target}" OR IS_SYMLINK "${target}")
    file(REMOVE "${target}")
    math(EXPR removed "${removed} + 1")
  endif()
endforeach()
# Deepest first, so that share/doc/orrery goes before anything above it would be looked at.
list(SORT folders ORDER DESCENDING)
foreach(folder ${folders})
  get_filename_component(name "${folder}" NAME)
  set(target "$ENV{DESTDIR}/${folder}")
  if(name STREQUAL "orrery" AND IS_DIRECTORY "${target}")
    file(GLOB left "${target}/*" "${target}/.*")
    if(NOT left)
      file(REMOVE_RECURSE "${target}")
    endif()
  endif()
endforeach()
message(STATUS "Removed ${removed} files from $ENV{DESTDIR}${PREFIX}")
