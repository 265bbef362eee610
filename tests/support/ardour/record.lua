-- Step 1: a new session with one mono track that records a little over a
-- second from the dummy backend; its WAV file is then replaced by the test signal.
dofile(os.getenv("ORVAT_T_DIR") .. "/common.lua")
start_engine()
assert(create_session(os.getenv("ORVAT_T_SESSION"), "t", 48000), "could not create the session")
local tracks = Session:new_audio_track(1, 2, nil, 1, "Audio", ARDOUR.PresentationInfo.max_order,
                                       ARDOUR.TrackMode.Normal, true, false)
local track = tracks:front()
track:rec_enable_control():set_value(1, PBD.GroupControlDisposition.NoGroup)
Session:maybe_enable_record(false)
Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
os.execute("sleep 1.6")
Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
os.execute("sleep 1")
assert(track:playlist():region_list():size() == 1, "nothing was recorded")
save_and_close()
print("ORVAT-T recorded")
