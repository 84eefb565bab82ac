# Installation, as Debian lays a program out: `make install` (PREFIX, DESTDIR), `make
# uninstall` (cmake/Uninstall.cmake) and the package (cmake/Package.cmake).
#
#   PREFIX/bin/orrery                                the program
#   PREFIX/lib/ARCH/orrery/liborrery_video.so        its video module (private to it)
#   PREFIX/share/orrery/                             the scene's files (build/assets)
#   PREFIX/share/applications/orrery.desktop         the menu entry
#   PREFIX/share/icons/hicolor/NxN/apps/orrery.png   the icon at 48, 128 and 256, and
#   PREFIX/share/icons/hicolor/scalable/apps/orrery.svg
#   PREFIX/share/man/man1/orrery.1.gz                the manual page
#   PREFIX/share/doc/orrery/                         README.md.gz, copyright, changelog.gz
#
# The program finds its data and library folders from its own folder, through the relative
# paths worked out here (platform/ProgramFolders.cpp alone is compiled with them): the same
# build runs from any prefix, a staging folder or an unpacked package.
include(GNUInstallDirs)
set(ORRERY_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/orrery)
# The module's private folder, under the machine's multiarch library folder where there is
# one (Debian: lib/x86_64-linux-gnu/orrery), so that builds for several architectures can
# be installed side by side.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(ORRERY_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/orrery)
else()
  set(ORRERY_INSTALL_LIBDIR lib/orrery)
endif()
set(ORRERY_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/orrery)
set(ORRERY_PACKAGE_MAINTAINER "orrery maintainers <maintainers@orrery.invalid>" CACHE STRING
    "The package's maintainer, \"Name <address>\" (the control file and the changelog)")

# Relative paths between folders under one prefix do not depend on the prefix.
file(RELATIVE_PATH ORRERY_DATA_FROM_PROGRAM /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${ORRERY_INSTALL_DATADIR})
file(RELATIVE_PATH ORRERY_LIBRARY_FROM_PROGRAM /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${ORRERY_INSTALL_LIBDIR})
set_source_files_properties(${CMAKE_SOURCE_DIR}/platform/ProgramFolders.cpp PROPERTIES COMPILE_DEFINITIONS
  "ORRERY_DATA_FROM_PROGRAM=\"${ORRERY_DATA_FROM_PROGRAM}\";ORRERY_LIBRARY_FROM_PROGRAM=\"${ORRERY_LIBRARY_FROM_PROGRAM}\"")

# Files made for installing only: the icons (by the asset generator) and the compressed
# manual page and documents.
set(ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(ICON_SIZES 48 128 256)
set(ICON_FILES ${ICON_DIR}/orrery.svg)
foreach(size ${ICON_SIZES})
  list(APPEND ICON_FILES ${ICON_DIR}/orrery-${size}.png)
endforeach()
add_custom_command(OUTPUT ${ICON_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ICON_DIR}
  COMMAND orrery_assetgen --icons ${ICON_DIR}
  DEPENDS orrery_assetgen
  COMMENT "Painting the icons"
  VERBATIM)

set(PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${PACKAGING_DIR}/changelog @ONLY)
# gzip -9n, as Debian compresses them: no name or time in the header, same bytes every time.
set(GZIPPED_FILES "")
foreach(pair "packaging/orrery.1=orrery.1.gz" "README.md=README.md.gz" "${PACKAGING_DIR}/changelog=changelog.gz")
  string(REGEX REPLACE "=.*$" "" source "${pair}")
  string(REGEX REPLACE "^.*=" "" target "${pair}")
  get_filename_component(source "${source}" ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
  add_custom_command(OUTPUT ${PACKAGING_DIR}/${target}
    COMMAND sh -c "gzip -9n -c \"$0\" > \"$1\"" ${source} ${PACKAGING_DIR}/${target}
    DEPENDS ${source}
    VERBATIM)
  list(APPEND GZIPPED_FILES ${PACKAGING_DIR}/${target})
endforeach()
add_custom_target(install_files ALL DEPENDS ${ICON_FILES} ${GZIPPED_FILES})

# Folders 0755 and files 0644 whatever the umask of whoever installs.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS orrery RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS orrery_video LIBRARY DESTINATION ${ORRERY_INSTALL_LIBDIR})
# The scene's files: what the generator wrote (its list, build/assets/.generated) and the
# shader sources; nothing else that may lie in build/assets, such as a screenshot.
install(CODE "
  file(STRINGS \"${ASSET_DIR}/.generated\" _orrery_generated)
  list(TRANSFORM _orrery_generated PREPEND \"${ASSET_DIR}/\")
  file(INSTALL \${_orrery_generated} ${SHADER_FILES}
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${ORRERY_INSTALL_DATADIR}\"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
")
install(FILES packaging/orrery.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size ${ICON_SIZES})
  install(FILES ${ICON_DIR}/orrery-${size}.png RENAME orrery.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${ICON_DIR}/orrery.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PACKAGING_DIR}/orrery.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PACKAGING_DIR}/README.md.gz ${PACKAGING_DIR}/changelog.gz packaging/copyright
        DESTINATION ${ORRERY_INSTALL_DOCDIR})
