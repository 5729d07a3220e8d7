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
# GCC 12's optimiser reports -Wrestrict inside libstdc++'s std::string when it inlines
# "text" + std::string&& (an insert into the temporary): a known false positive of that compiler
# (GCC bug 105651), not an overlap in our code. Off for GCC 12's optimised builds only, where it shows.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(orrery_warnings INTERFACE $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict>)
endif()
if(ORRERY_WARNINGS_AS_ERRORS)
  target_compile_options(orrery_warnings INTERFACE -Werror)
endif()
