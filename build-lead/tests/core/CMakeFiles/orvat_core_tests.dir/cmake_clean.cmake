file(REMOVE_RECURSE
  "CMakeFiles/orvat_core_tests.dir/Placeholder_test.cpp.o"
  "CMakeFiles/orvat_core_tests.dir/Placeholder_test.cpp.o.d"
  "orvat_core_tests"
  "orvat_core_tests.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/orvat_core_tests.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
