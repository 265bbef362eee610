#pragma once
// The host as the plug-in base reaches it: the format wrapper implements this
// and hands it to the base when the host initialises the plug-in.

namespace iplug {

class IHostConnection {
public:
    // [ui thread] Edits made in the plug-in's editor, by host parameter index.
    virtual void BeginEdit(int paramIdx) = 0;
    virtual void PerformEdit(int paramIdx, double normalizedValue) = 0;
    virtual void EndEdit(int paramIdx) = 0;
    // [ui thread] The plug-in changed many parameter values at once (a preset
    // load): the host reads them all again. A host that cannot be told ignores it.
    virtual void ParamValuesChanged() {}

protected:
    ~IHostConnection() = default;
};

} // namespace iplug
