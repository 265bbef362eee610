# Empty compiler generated dependencies file for orvat_platform_file.
# This may be replaced when dependencies are built.
