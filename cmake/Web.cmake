# The web build (Emscripten): libraries from tools/web/deps.sh, the libc++ 13 gap headers, exceptions,
# and whole-archive linking (components register themselves from static objects).
set(ORRERY_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps/current" CACHE PATH
    "Prefix of the wasm libraries (tools/web/deps.sh)")
if(NOT EXISTS "${ORRERY_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "${ORRERY_WEB_DEPS}: no wasm libraries there; tools/web/build.sh builds them "
                      "(or run tools/web/deps.sh, then configure again)")
endif()
# New libraries (another key behind "current"): forget what pkg-config found in the old ones, whose
# paths the cache would otherwise keep.
file(REAL_PATH "${ORRERY_WEB_DEPS}" orrery_web_deps_real)
if(NOT orrery_web_deps_real STREQUAL ORRERY_WEB_DEPS_CONFIGURED)
  get_cmake_property(orrery_cached CACHE_VARIABLES)
  foreach(name IN LISTS orrery_cached)
    if(name MATCHES "^(__pkg_config_checked_|pkgcfg_lib_|STB_)")
      unset(${name} CACHE)
    endif()
  endforeach()
  set(ORRERY_WEB_DEPS_CONFIGURED "${orrery_web_deps_real}" CACHE INTERNAL "")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${ORRERY_WEB_DEPS}")
list(PREPEND CMAKE_PREFIX_PATH "${ORRERY_WEB_DEPS}")
set(ENV{EM_PKG_CONFIG_PATH} "${ORRERY_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_LIBDIR} "${ORRERY_WEB_DEPS}/lib/pkgconfig")

add_compile_options(-isystem "${PROJECT_SOURCE_DIR}/src/backends/sdl/web/libcxx13" -fexceptions)
# After the project's warning set: -Wshadow=local is a GCC spelling clang does not know; the coroutine
# header maps the experimental names on purpose; EM_ASM's JavaScript names its arguments $0, $1, ...
target_compile_options(orrery_warnings INTERFACE -Wno-unknown-warning-option
  -Wno-deprecated-experimental-coroutine -Wno-dollar-in-identifier-extension)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

# Links the archives whole, so no self-registering component is dropped.
function(orrery_link_whole target)
  set(files)
  foreach(lib IN LISTS ARGN)
    list(APPEND files "$<TARGET_FILE:${lib}>")
  endforeach()
  target_link_libraries(${target} PRIVATE ${ARGN})
  target_link_options(${target} PRIVATE "LINKER:--whole-archive" ${files} "LINKER:--no-whole-archive")
endfunction()
