# Empty dependencies file for orvat_core_tests.
# This may be replaced when dependencies are built.
