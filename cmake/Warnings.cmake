# Project-wide warning set, applied to our own targets only (third-party headers come in as system headers).
option(ORRERY_WARNINGS_AS_ERRORS "Treat warnings in our own code as errors" OFF)

add_library(orrery_warnings INTERFACE)
target_compile_options(orrery_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual
  -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(orrery_warnings INTERFACE -Wshadow=local)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  target_compile_options(orrery_warnings INTERFACE -Wshadow-uncaptured-local)
endif()
if(ORRERY_WARNINGS_AS_ERRORS)
  target_compile_options(orrery_warnings INTERFACE -Werror)
endif()
