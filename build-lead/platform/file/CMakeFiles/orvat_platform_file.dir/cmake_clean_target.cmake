file(REMOVE_RECURSE
  "liborvat_platform_file.a"
)
