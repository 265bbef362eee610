file(REMOVE_RECURSE
  "CMakeFiles/orvat_core.dir/util/Placeholder.cpp.o"
  "CMakeFiles/orvat_core.dir/util/Placeholder.cpp.o.d"
  "liborvat_core.a"
  "liborvat_core.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/orvat_core.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
