/*
 * Cross-casts the context's delegate to StyleOwner, giving null for a delegate without that base.
 */
#include "plugin/shell/StyleOwnerLookup.h"

#include "platform/graphics/IGraphics.h"

StyleOwner* GetStyleOwner(iplug::igraphics::IGraphics& g) {
    return dynamic_cast<StyleOwner*>(g.GetDelegate());
}
