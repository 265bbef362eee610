
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/core/engine/VuskFxParams.cpp" "core/CMakeFiles/orvat_core.dir/engine/VuskFxParams.cpp.o" "gcc" "core/CMakeFiles/orvat_core.dir/engine/VuskFxParams.cpp.o.d"
  "/work/main/core/params/Param.cpp" "core/CMakeFiles/orvat_core.dir/params/Param.cpp.o" "gcc" "core/CMakeFiles/orvat_core.dir/params/Param.cpp.o.d"
  "/work/main/core/params/ValueFormatters.cpp" "core/CMakeFiles/orvat_core.dir/params/ValueFormatters.cpp.o" "gcc" "core/CMakeFiles/orvat_core.dir/params/ValueFormatters.cpp.o.d"
  "/work/main/core/util/ByteBuffer.cpp" "core/CMakeFiles/orvat_core.dir/util/ByteBuffer.cpp.o" "gcc" "core/CMakeFiles/orvat_core.dir/util/ByteBuffer.cpp.o.d"
  "/work/main/core/util/Clock.cpp" "core/CMakeFiles/orvat_core.dir/util/Clock.cpp.o" "gcc" "core/CMakeFiles/orvat_core.dir/util/Clock.cpp.o.d"
  "/work/main/core/util/FileUtils.cpp" "core/CMakeFiles/orvat_core.dir/util/FileUtils.cpp.o" "gcc" "core/CMakeFiles/orvat_core.dir/util/FileUtils.cpp.o.d"
  "/work/main/core/util/KeyValueFile.cpp" "core/CMakeFiles/orvat_core.dir/util/KeyValueFile.cpp.o" "gcc" "core/CMakeFiles/orvat_core.dir/util/KeyValueFile.cpp.o.d"
  "/work/main/core/util/Random.cpp" "core/CMakeFiles/orvat_core.dir/util/Random.cpp.o" "gcc" "core/CMakeFiles/orvat_core.dir/util/Random.cpp.o.d"
  "/work/main/core/util/StringUtils.cpp" "core/CMakeFiles/orvat_core.dir/util/StringUtils.cpp.o" "gcc" "core/CMakeFiles/orvat_core.dir/util/StringUtils.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/build-lead/platform/file/CMakeFiles/orvat_platform_file.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
