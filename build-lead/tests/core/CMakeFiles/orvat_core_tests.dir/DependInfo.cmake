
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/tests/core/engine/VuskFxParams_test.cpp" "tests/core/CMakeFiles/orvat_core_tests.dir/engine/VuskFxParams_test.cpp.o" "gcc" "tests/core/CMakeFiles/orvat_core_tests.dir/engine/VuskFxParams_test.cpp.o.d"
  "/work/main/tests/core/params/Param_test.cpp" "tests/core/CMakeFiles/orvat_core_tests.dir/params/Param_test.cpp.o" "gcc" "tests/core/CMakeFiles/orvat_core_tests.dir/params/Param_test.cpp.o.d"
  "/work/main/tests/core/util/ByteBuffer_test.cpp" "tests/core/CMakeFiles/orvat_core_tests.dir/util/ByteBuffer_test.cpp.o" "gcc" "tests/core/CMakeFiles/orvat_core_tests.dir/util/ByteBuffer_test.cpp.o.d"
  "/work/main/tests/core/util/FileUtils_test.cpp" "tests/core/CMakeFiles/orvat_core_tests.dir/util/FileUtils_test.cpp.o" "gcc" "tests/core/CMakeFiles/orvat_core_tests.dir/util/FileUtils_test.cpp.o.d"
  "/work/main/tests/core/util/KeyValueFile_test.cpp" "tests/core/CMakeFiles/orvat_core_tests.dir/util/KeyValueFile_test.cpp.o" "gcc" "tests/core/CMakeFiles/orvat_core_tests.dir/util/KeyValueFile_test.cpp.o.d"
  "/work/main/tests/core/util/Random_test.cpp" "tests/core/CMakeFiles/orvat_core_tests.dir/util/Random_test.cpp.o" "gcc" "tests/core/CMakeFiles/orvat_core_tests.dir/util/Random_test.cpp.o.d"
  "/work/main/tests/core/util/StringUtils_test.cpp" "tests/core/CMakeFiles/orvat_core_tests.dir/util/StringUtils_test.cpp.o" "gcc" "tests/core/CMakeFiles/orvat_core_tests.dir/util/StringUtils_test.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/build-lead/core/CMakeFiles/orvat_core.dir/DependInfo.cmake"
  "/work/main/build-lead/platform/file/CMakeFiles/orvat_platform_file.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
