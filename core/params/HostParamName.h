#pragma once
// The name a host shows for a parameter: its section, a blank and its own name
// ("Filter Low Cutoff", "Amp Drive"), unless the name already holds the
// section's text ("Amp Amount") or it has no section ("Filter On").

#include "core/params/Param.h"

#include <string>

constexpr int kMaxHostParamNameLength = 100;

// At most kMaxHostParamNameLength characters.
std::string HostParamName(const Param& param);
