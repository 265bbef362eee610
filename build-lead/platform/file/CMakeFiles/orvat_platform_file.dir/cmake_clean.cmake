file(REMOVE_RECURSE
  "CMakeFiles/orvat_platform_file.dir/FileIO.cpp.o"
  "CMakeFiles/orvat_platform_file.dir/FileIO.cpp.o.d"
  "CMakeFiles/orvat_platform_file.dir/PlatformPath.cpp.o"
  "CMakeFiles/orvat_platform_file.dir/PlatformPath.cpp.o.d"
  "liborvat_platform_file.a"
  "liborvat_platform_file.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/orvat_platform_file.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
