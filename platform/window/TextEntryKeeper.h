#pragma once
// The life of the typed-value field, whatever window system draws it: one
// field open at a time; its end (confirmed or not) reported to the graphics
// context, which comes back to close it; a field closed from inside its own
// event kept until the event is over, then freed between events; a press in
// the editor outside the field cancels it. Field is the window system's field
// (Text, HandleKey, Close, IsOpen, Contains).
//
// [ui thread]

#include "platform/graphics/IGraphics.h"
#include "platform/window/LineEdit.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::window {

template <class Field> class TextEntryKeeper {
public:
    // The new field replaces any open one; its done(confirmed) calls Done.
    void Open(std::unique_ptr<Field> field) {
        Remove();
        mField = std::move(field);
    }
    void Done(iplug::igraphics::IGraphics* graphics, bool confirmed) {
        if (!mField) return;
        if (!graphics) {
            Remove();
            return;
        }
        // Both calls come back to Remove, which retires the field.
        if (confirmed) {
            const std::string text = mField->Text();
            graphics->CompleteTextEntry(text.c_str());
        } else {
            graphics->CancelTextEntry();
        }
        if (mField) Remove(); // the context had forgotten the entry
    }
    void Remove() {
        if (!mField) return;
        // This may run inside the field's own event handler: the window goes
        // now, the object once the event is over.
        mField->Close();
        mClosed.push_back(std::move(mField));
    }
    void Collect() { mClosed.clear(); }
    void OnEditorPress(iplug::igraphics::IGraphics* graphics, int x, int y) {
        if (mField && !mField->Contains(x, y)) Done(graphics, false);
    }
    bool HandleKey(const KeyInput& key) {
        if (!mField) return false;
        mField->HandleKey(key);
        return true;
    }
    bool IsOpen() const { return mField && mField->IsOpen(); }
    std::string Text() const { return mField ? mField->Text() : std::string(); }
    Field* Get() const { return mField.get(); }

private:
    std::unique_ptr<Field> mField;
    std::vector<std::unique_ptr<Field>> mClosed;
};

} // namespace platform::window
