#pragma once

#include <string>

#include "platform/audio/Score.h"

namespace engine::synth {

// Reads the score text format described in Synth.h. On failure gives false and an error
// of the form "SOURCE:LINE: what is wrong".
bool parseScore(const std::string& text, const std::string& sourceName, Score& out,
                std::string& error);

}  // namespace engine::synth
