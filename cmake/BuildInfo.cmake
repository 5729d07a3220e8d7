# What the programs know of their build: the version (project() is its one place) and where an installed
# tree keeps its parts, relative to the prefix and to the programs, so a moved tree still finds them.
include(GNUInstallDirs)
set(ORRERY_DATA_DIR "${CMAKE_INSTALL_DATADIR}/orrery")
set(ORRERY_LIB_DIR "${CMAKE_INSTALL_LIBDIR}/orrery")
file(RELATIVE_PATH ORRERY_DATA_FROM_BIN "/${CMAKE_INSTALL_BINDIR}" "/${ORRERY_DATA_DIR}")
file(RELATIVE_PATH ORRERY_LIB_FROM_BIN "/${CMAKE_INSTALL_BINDIR}" "/${ORRERY_LIB_DIR}")

configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildInfo.h.in ${PROJECT_BINARY_DIR}/generated/BuildInfo.h @ONLY)
add_library(orrery_build_info INTERFACE)
target_include_directories(orrery_build_info INTERFACE ${PROJECT_BINARY_DIR}/generated)
target_link_libraries(orrery_build_info INTERFACE orrery_engine)

# The id of the desktop entry, the metainfo and the icons.
set(ORRERY_APP_ID "org.orrery.Orrery")
