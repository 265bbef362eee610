/*
 * Joins a parameter's group and name into one label, then cuts off the end when the result is too
 * long.
 */
#include "core/params/HostParamName.h"

#include "core/util/StringUtils.h"

std::string HostParamName(const Param& param) {
    std::string name = param.name ? param.name : "";
    if (param.group && !MatchString(name, param.group, 2, false))
        name = std::string(param.group) + " " + name;
    if (name.size() > static_cast<size_t>(kMaxHostParamNameLength))
        name.resize(kMaxHostParamNameLength);
    return name;
}
