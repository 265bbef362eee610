core/CMakeFiles/orvat_core.dir/util/Placeholder.cpp.o: \
 /work/main/core/util/Placeholder.cpp /usr/include/stdc-predef.h
