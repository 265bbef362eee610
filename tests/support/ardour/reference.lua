-- Step 2: the plug-in at its defaults on the track: the reference export.
-- The session is not saved.
dofile(os.getenv("ORVAT_T_DIR") .. "/common.lua")
start_engine()
assert(load_session(os.getenv("ORVAT_T_SESSION"), "t"), "could not load the session")
add_plugin(first_track())
export_to(os.getenv("ORVAT_T_OUT") .. "/reference")
close_session()
print("ORVAT-T referenced")
