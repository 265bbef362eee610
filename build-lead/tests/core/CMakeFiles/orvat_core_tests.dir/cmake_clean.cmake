file(REMOVE_RECURSE
  "CMakeFiles/orvat_core_tests.dir/engine/VuskFxParams_test.cpp.o"
  "CMakeFiles/orvat_core_tests.dir/engine/VuskFxParams_test.cpp.o.d"
  "CMakeFiles/orvat_core_tests.dir/params/Param_test.cpp.o"
  "CMakeFiles/orvat_core_tests.dir/params/Param_test.cpp.o.d"
  "CMakeFiles/orvat_core_tests.dir/util/ByteBuffer_test.cpp.o"
  "CMakeFiles/orvat_core_tests.dir/util/ByteBuffer_test.cpp.o.d"
  "CMakeFiles/orvat_core_tests.dir/util/FileUtils_test.cpp.o"
  "CMakeFiles/orvat_core_tests.dir/util/FileUtils_test.cpp.o.d"
  "CMakeFiles/orvat_core_tests.dir/util/KeyValueFile_test.cpp.o"
  "CMakeFiles/orvat_core_tests.dir/util/KeyValueFile_test.cpp.o.d"
  "CMakeFiles/orvat_core_tests.dir/util/Random_test.cpp.o"
  "CMakeFiles/orvat_core_tests.dir/util/Random_test.cpp.o.d"
  "CMakeFiles/orvat_core_tests.dir/util/StringUtils_test.cpp.o"
  "CMakeFiles/orvat_core_tests.dir/util/StringUtils_test.cpp.o.d"
  "orvat_core_tests"
  "orvat_core_tests.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/orvat_core_tests.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
