# The Debian package, orrery_VERSION_ARCH.deb, made by CPack from what cmake/Install.cmake
# installs, under /usr (`make deb`). dpkg-shlibdeps works out what the program and its
# module link; the GL libraries, which the program loads by name, are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orrery)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time OpenGL scene of a solar system in a room")
# The synopsis above comes first; CPack indents these lines and marks the empty one.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A papered room with a parquet floor, a table, a sun with eight planets and a
moon, two spinning teapots, a bloom glow, and a mirror teapot that reflects the
scene through a cube map captured every frame. A scripted camera flight runs by
frame number; the keyboard and the mouse steer it, and music plays in the
background.

It also saves chosen frames as PNG pictures and records the tour as a video,
with or without a display.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ORRERY_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded by name (dlopen), so dpkg-shlibdeps cannot see them: GL and GLU for the scene
# (libgl1 brings Mesa's drivers), EGL for drawing off screen without a display.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libglu1-mesa, libegl1")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
# The scene's pictures and music are most of the package and compress little: xz would make
# it a tenth smaller (3.7 MB against 4.1) in twice the time.
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
include(CPack)
