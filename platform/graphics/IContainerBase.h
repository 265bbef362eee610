#pragma once
// A control that groups children. Each child is also attached to the graphics
// context's flat list, right after what is already there, so the children draw
// over the container and take the mouse before it. The container keeps plain
// pointers: the context owns and destroys every control.

#include "platform/graphics/IControl.h"

#include <vector>

namespace iplug::igraphics {

class IContainerBase : public IControl {
public:
    IContainerBase(const IRECT& bounds, int paramIdx = kNoParameter,
                   IActionFunction actionFunc = nullptr);
    ~IContainerBase() override; // forgets the list, not the children

    // Adds the child to this container and attaches it to the context. Before
    // the container itself is attached, the child waits and is attached with it.
    IControl* AddChildControl(IControl* child, int ctrlTag = kNoTag, const char* group = "");

    int NChildren() const { return static_cast<int>(mChildren.size()); }
    IControl* GetChild(int index) const;

    // Hides or shows the container and every child with it.
    void Hide(bool hide) override;

    void Draw(IGraphics& g) override;

private:
    friend class IGraphics;
    struct Pending {
        IControl* control;
        int tag;
        std::string group;
    };
    std::vector<IControl*> mChildren;
    std::vector<Pending> mPending; // children added before the container was attached
};

} // namespace iplug::igraphics
