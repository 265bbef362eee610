file(REMOVE_RECURSE
  "CMakeFiles/orvat_core.dir/engine/VuskFxParams.cpp.o"
  "CMakeFiles/orvat_core.dir/engine/VuskFxParams.cpp.o.d"
  "CMakeFiles/orvat_core.dir/params/Param.cpp.o"
  "CMakeFiles/orvat_core.dir/params/Param.cpp.o.d"
  "CMakeFiles/orvat_core.dir/params/ValueFormatters.cpp.o"
  "CMakeFiles/orvat_core.dir/params/ValueFormatters.cpp.o.d"
  "CMakeFiles/orvat_core.dir/util/ByteBuffer.cpp.o"
  "CMakeFiles/orvat_core.dir/util/ByteBuffer.cpp.o.d"
  "CMakeFiles/orvat_core.dir/util/Clock.cpp.o"
  "CMakeFiles/orvat_core.dir/util/Clock.cpp.o.d"
  "CMakeFiles/orvat_core.dir/util/FileUtils.cpp.o"
  "CMakeFiles/orvat_core.dir/util/FileUtils.cpp.o.d"
  "CMakeFiles/orvat_core.dir/util/KeyValueFile.cpp.o"
  "CMakeFiles/orvat_core.dir/util/KeyValueFile.cpp.o.d"
  "CMakeFiles/orvat_core.dir/util/Random.cpp.o"
  "CMakeFiles/orvat_core.dir/util/Random.cpp.o.d"
  "CMakeFiles/orvat_core.dir/util/StringUtils.cpp.o"
  "CMakeFiles/orvat_core.dir/util/StringUtils.cpp.o.d"
  "liborvat_core.a"
  "liborvat_core.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/orvat_core.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
