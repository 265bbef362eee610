-- Orvat at its defaults on the recorded track: the reference export. The
-- session is not saved.
dofile(os.getenv("ORVAT_T_HERE") .. "/orvat-common.lua")
start_engine()
assert(load_session(os.getenv("ORVAT_T_SESSION"), "t"), "could not load the session")
add_orvat(first_track())
export_to(os.getenv("ORVAT_T_OUT") .. "/reference")
close_session()
print("ORVAT-T referenced")
