# Brings build/assets up to date: runs the asset generator when the folder lacks a file the
# generator wrote last time or the generator has been rebuilt since, and copies the shader
# sources beside them. The generator writes into a fresh folder first, so an interrupted run
# never leaves half a set; ".generated" lists what it wrote, and what it wrote before but no
# longer writes is removed.
#
#   cmake -DGENERATOR=... -DASSET_DIR=... -DSHADERS="a.vert;b.frag;..." -P RefreshAssets.cmake
cmake_minimum_required(VERSION 3.16)

set(manifest ${ASSET_DIR}/.generated)
set(stale FALSE)
if(NOT EXISTS ${manifest} OR ${GENERATOR} IS_NEWER_THAN ${manifest})
  set(stale TRUE)
else()
  file(STRINGS ${manifest} names)
  if(NOT names)
    set(stale TRUE)
  endif()
  foreach(name ${names})
    if(NOT EXISTS ${ASSET_DIR}/${name})
      message(STATUS "build/assets lacks ${name}")
      set(stale TRUE)
    endif()
  endforeach()
endif()

if(stale)
  message(STATUS "Generating the scene's models, images and music in ${ASSET_DIR}")
  set(previous "")
  if(EXISTS ${manifest})
    file(STRINGS ${manifest} previous)
  endif()
  set(fresh ${ASSET_DIR}.new)
  file(REMOVE_RECURSE ${fresh})
  file(MAKE_DIRECTORY ${fresh} ${ASSET_DIR})
  execute_process(COMMAND ${GENERATOR} ${fresh} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    file(REMOVE_RECURSE ${fresh})
    message(FATAL_ERROR "the asset generator failed (${status})")
  endif()
  file(GLOB names RELATIVE ${fresh} ${fresh}/*)
  list(SORT names)
  foreach(name ${names})
    file(RENAME ${fresh}/${name} ${ASSET_DIR}/${name})
  endforeach()
  file(REMOVE_RECURSE ${fresh})
  # A file the generator wrote last time but no longer writes would linger and be read.
  foreach(name ${previous})
    if(NOT name IN_LIST names)
      file(REMOVE ${ASSET_DIR}/${name})
    endif()
  endforeach()
  string(REPLACE ";" "\n" lines "${names}")
  file(WRITE ${manifest} "${lines}\n")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${SHADERS} ${ASSET_DIR}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot copy the shader sources into ${ASSET_DIR}")
endif()
file(TOUCH ${ASSET_DIR}/.shaders)
