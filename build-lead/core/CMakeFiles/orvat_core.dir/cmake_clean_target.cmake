file(REMOVE_RECURSE
  "liborvat_core.a"
)
