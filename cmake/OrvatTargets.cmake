# Shared build settings for every Orvat target.

# Debian's own Python, which has the python3-* packages the build scripts use
# (the first python3 on PATH need not be it): the font build and the include
# check run with it.
set(ORVAT_PYTHON /usr/bin/python3 CACHE FILEPATH
    "Python with fontTools (Debian python3 and python3-fonttools)")

# Warnings and sanitizers that every target of ours gets.
function(orvat_target_defaults target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${ORVAT_WERROR}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${ORVAT_WERROR}>:-Werror>)
  endif()
endfunction()

if(ORVAT_SANITIZE AND NOT MSVC)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Adds a sub-folder when it has a CMakeLists.txt, so that folders can land one at a time.
function(orvat_add_optional_subdirectory dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endfunction()

# GoogleTest: Debian's prebuilt libraries natively, its source tree when cross-compiling.
macro(orvat_find_gtest)
  if(NOT TARGET GTest::gtest_main)
    if(CMAKE_CROSSCOMPILING)
      set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
      set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
      # Its own build defines the GTest:: targets.
      add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    else()
      find_package(GTest REQUIRED)
    endif()
  endif()
  include(GoogleTest)
endmacro()

# One GoogleTest executable, every case registered with CTest. PROPERTIES are
# more CTest properties (name value ...) for every case, e.g. RESOURCE_LOCK.
function(orvat_add_test_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  orvat_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main)
  # Tests keep the plug-in's data folder (presets, settings) inside the build
  # tree, never in the user's own.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                       PROPERTIES ENVIRONMENT "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-data-home"
                                  ${ARG_PROPERTIES})
endfunction()

# orvat_find_stb(<var> <header>...): the folder to include stb's headers
# (<stb/header>) from. stb is portable headers only, so a cross build takes
# copies of the host's, alone in a folder of the build (no other host header
# may come with them).
function(orvat_find_stb var)
  if(CMAKE_CROSSCOMPILING)
    set(dir ${CMAKE_BINARY_DIR}/stb-include)
    foreach(header ${ARGN})
      string(MAKE_C_IDENTIFIER ${header} id)
      find_file(ORVAT_STB_${id} stb/${header} REQUIRED NO_CMAKE_FIND_ROOT_PATH PATHS /usr/include)
      file(COPY ${ORVAT_STB_${id}} DESTINATION ${dir}/stb)
    endforeach()
  else()
    list(GET ARGN 0 first)
    find_path(ORVAT_STB_DIR stb/${first} REQUIRED)
    set(dir ${ORVAT_STB_DIR})
  endif()
  set(${var} ${dir} PARENT_SCOPE)
endfunction()
