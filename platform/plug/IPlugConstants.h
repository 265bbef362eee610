#pragma once
// Small shared types of the plug-in base.

namespace iplug {

// One audio sample as the plug-in's processing sees it.
using sample = float;

// Who changed a parameter.
enum EParamSource {
    kReset,        // a reset of the plug-in; plug-ins may ignore it
    kHost,         // host automation or a host-side edit
    kPresetRecall, // a state or preset restore
    kUI,           // a gesture in the plug-in's own editor
    kDelegate,
    kRecompile,
    kUnknown,
};

// Direction of an audio bus or channel.
enum ERoute { kInput = 0, kOutput = 1 };

} // namespace iplug
