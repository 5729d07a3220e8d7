# Packages of the installed tree (tools/package.sh): a Debian package whose dependencies dpkg-shlibdeps
# reads from what the programs link, and a .tar.gz that unpacks anywhere and runs from there.
set(CPACK_PACKAGE_NAME orrery)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Orrery developers")
set(CPACK_PACKAGE_CONTACT "The Orrery developers <orrery@users.noreply.example>" CACHE STRING
  "Maintainer of the packages")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D puzzle game: steer rolling balls with force fields")
set(CPACK_PACKAGE_DESCRIPTION [[
Balls roll out of spawners at a constant speed; the player drags force fields
across the playfield to steer them past trampolines, teleports, holes, walls
and rotating carriers into a receiver. Each level is split into sections,
levels cycle endlessly, and the level being played is saved, so the next
launch resumes it.

The package also holds orrery-sim, the same game without a window, scripted
and traced.]])
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "DEB;TGZ")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The engine and game libraries are the package's own, in its private folder.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/src/engine ${PROJECT_BINARY_DIR}/src/game)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The archive: one folder named after the package, laid out like the prefix.
set(CPACK_ARCHIVE_FILE_NAME "orrery-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR}")
set(CPACK_PACKAGE_FILE_NAME "orrery-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR}")
# The changelog Debian asks of every package; its entry is this version's.
execute_process(COMMAND date -R -u -d ${ORRERY_RELEASE_DATE} OUTPUT_VARIABLE ORRERY_RELEASE_TIME
  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/packaging/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
orrery_gzip(${PROJECT_BINARY_DIR}/packaging/changelog)
add_custom_target(orrery_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/orrery)

include(CPack)
