// orvat-params: lists the host parameters in host order with their ranges and
// default value texts.

#include "core/engine/VuskFx.h"
#include "core/params/HostParamName.h"

#include <cstdio>

int main() {
    VuskFx fx;
    fx.ExposeAllParams();
    std::printf("%-4s %-28s %-22s %s\n", "#", "Name", "Range", "Default");
    for (size_t h = 0; h < fx.hostParams.size(); ++h) {
        const Param& p = fx.params[fx.hostParams[h]];
        char def[64], range[64];
        std::snprintf(range, sizeof range, "%g .. %g", static_cast<double>(p.minValue),
                      static_cast<double>(p.maxValue));
        p.GetDisplayTextFor(def, sizeof def, p.defaultValue);
        std::printf("%-4zu %-28s %-22s %s\n", h, HostParamName(p).c_str(), range, def);
    }
    return 0;
}
