# Every third-party library comes from the distribution (tools/setup.sh installs them).
find_package(glm CONFIG REQUIRED)
find_package(nlohmann_json 3.10 CONFIG REQUIRED)
find_package(box2d CONFIG REQUIRED)
# Bullet's CONFIG package is broken on Debian (relative include path); module mode works.
find_package(Bullet REQUIRED)
add_library(orrery_bullet INTERFACE)
target_include_directories(orrery_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(orrery_bullet INTERFACE ${BULLET_LIBRARIES})

if(ORRERY_BUILD_DESKTOP OR EMSCRIPTEN)
  find_package(SDL2 CONFIG REQUIRED)
  find_package(SDL2_mixer CONFIG REQUIRED)
  find_package(SDL2_ttf CONFIG REQUIRED)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
endif()

if(ORRERY_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(ORRERY_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
