#include "app/LevelDef.h"

#include "platform/content/ContentError.h"
#include "platform/content/Fields.h"
#include "state/LevelDef.h"

bool applyLevelDefText(const std::string& json, std::string& error) {
    try {
        engine::Fields fields = engine::Fields::parse(json, "--level-def");
        LevelDef def = readLevelDef(fields);
        fields.checkAllRead("a level definition");
        applyLevelDef(def);
        return true;
    } catch (const engine::ContentError& e) {
        error = e.what();
        return false;
    }
}
