#include "platform/audio/Synth.h"

#include <fstream>
#include <sstream>

#include "platform/audio/ClipName.h"
#include "platform/audio/ScoreParser.h"
#include "platform/audio/ScoreRender.h"

namespace engine {

bool synthesize(const std::string& scoreText, const std::string& sourceName, AudioClip& out,
                std::string& error) {
    synth::Score score;
    if (!synth::parseScore(scoreText, sourceName, score, error)) return false;
    AudioClip clip;
    clip.name = clipNameOf(sourceName);
    synth::renderScore(score, clip);
    out = std::move(clip);
    return true;
}

bool synthesizeFile(const std::string& path, AudioClip& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot open file";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return synthesize(text.str(), path, out, error);
}

}  // namespace engine
