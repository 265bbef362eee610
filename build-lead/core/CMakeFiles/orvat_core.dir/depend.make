# Empty dependencies file for orvat_core.
# This may be replaced when dependencies are built.
