/*
 * Translates between fruit kinds and their two spellings, with kAll as the single table behind
 * every lookup. The public functions choose a column, row or picture, and pass it to the shared
 * helpers.
 */
#include "state/FruitKinds.h"

namespace fruit_kinds {

namespace {

const Names& of(GameData::KEOCOLLECTION kind) {
    for (const Names& n : kAll)
        if (n.kind == kind) return n;
    // Indexing by the enum works because kAll keeps its order: DUA is 1 and kAll[1] is the DUA
    // entry. Reordering the table would break this.
    return kAll[GameData::DUA];  // out of the enum's range: what the board treats it as
}

// field is a pointer to a member of Names, so one search serves both columns. Case matters: "Dau"
// is found as a picture but not as a row name.
template <class Field>
std::optional<GameData::KEOCOLLECTION> find(const std::string& name, Field field) {
    for (const Names& n : kAll)
        if (name == n.*field) return n.kind;
    return std::nullopt;
}

template <class Field>
std::string joined(const std::string& separator, Field field) {
    std::string out;
    // The separator goes before each name but the first, so none leads or trails.
    for (const Names& n : kAll) out += (out.empty() ? "" : separator) + n.*field;
    return out;
}

}  // namespace

const char* rowName(GameData::KEOCOLLECTION kind) {
    return of(kind).row;
}

const char* picture(GameData::KEOCOLLECTION kind) {
    return of(kind).picture;
}

std::optional<GameData::KEOCOLLECTION> byRowName(const std::string& name) {
    return find(name, &Names::row);
}

std::optional<GameData::KEOCOLLECTION> byPicture(const std::string& name) {
    return find(name, &Names::picture);
}

std::string rowNames(const std::string& separator) {
    return joined(separator, &Names::row);
}

std::string pictures(const std::string& separator) {
    return joined(separator, &Names::picture);
}

}  // namespace fruit_kinds
