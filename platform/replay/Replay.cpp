/*
 * Writes a recorded run to a compact byte string and reads it back with checks. encode and parse
 * handle the same sequence: mark, format byte, header length, JSON header, events, then frame
 * times when there is no fixed frame rate. Events and frame times are stored as differences from
 * running values, so writer and reader must start from the same values and update them at the same
 * points. The reading helpers return false with a message at the first problem, and parse passes
 * that straight on.
 */
#include "platform/replay/Replay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

namespace engine::replay {

namespace {

using nlohmann::json;
constexpr char kMagic[] = "FCRP";
// parse refuses a longer header before looking at its JSON; the level definition counts towards
// the limit.
constexpr size_t kMaxHeader = 4096;
// Writer and reader both start from this value, so changing it would shift the times in existing
// files.
constexpr uint32_t kFirstFrameMs = 16;  // the "frame before" the first: 60 frames a second
// Both enums are stored in the file, so their values are part of the format. Flag values combine
// as bits in one byte, while a Code has to fit in two bits.
enum Flag : uint8_t { Pressed = 1, Released = 2, Held = 4, Back = 8, Moved = 16 };
enum Code : uint8_t { Same = 0, Longer = 1, Shorter = 2, Listed = 3 };

// ---------------------------------------------------------------- writing

void putVarint(std::string& out, uint64_t v) {
    // Seven bits a byte, lowest first, with the top bit set while more follow: 300 is written as
    // AC 02.
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7f) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

uint64_t zigzag(int64_t v) {
    // Interleaves the signs so that small steps either way stay short: 0, -1, 1, -2 become 0, 1,
    // 2, 3. The shift is done unsigned because a negative value would otherwise be shifted.
    return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
}

void putFloat(std::string& out, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    // Lowest byte first whatever the machine's own order, to match Reader::floatValue.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
}

std::string hex64(uint64_t v) {
    // Sixteen digits and the terminating null. The hash travels as text because many JSON readers
    // hold numbers as doubles, which cannot keep all 64 bits.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

json headerOf(const Replay& r) {
    return {{"game", r.game},
            {"level", json::parse(r.levelDef)},
            {"x2", r.x2},
            {"timePlus", r.timePlus},
            {"restart", r.restart},
            {"help", r.help},
            {"seed", r.seed},
            {"draws", r.draws},
            {"clock", r.clock},
            {"time", r.time},
            {"unscaledTime", r.unscaledTime},
            {"frameCount", r.frameCount},
            {"screen", {r.width, r.height}},
            {"fps", r.fps},
            {"frames", r.frames},
            {"result",
             {{"completed", r.result.completed},
              {"score", r.result.score},
              {"stars", r.result.stars},
              {"trace", hex64(r.result.trace)}}}};
}

void putEvents(std::string& out, const Replay& r) {
    // The count comes first because the reader needs it to know where the events stop.
    putVarint(out, r.events.size());
    uint32_t frame = 0;
    int64_t clock = r.clock;
    Vec2 at;
    for (const Event& e : r.events) {
        // Events must already be in frame order, since an earlier frame would wrap this unsigned
        // difference. Frames 10, 10 and 25 are written as 10, 0 and 15.
        putVarint(out, e.frame - frame);
        frame = e.frame;
        out.push_back(static_cast<char>(e.kind));
        if (e.kind == Event::Kind::Input) {
            const auto& s = e.input;
            // The position takes eight bytes, so it is written only when it differs from the
            // previous input's; the Moved bit tells the reader which case it has.
            bool moved = s.position.x != at.x || s.position.y != at.y;
            out.push_back(static_cast<char>((s.pressed ? Pressed : 0) |
                                            (s.released ? Released : 0) | (s.held ? Held : 0) |
                                            (s.back ? Back : 0) | (moved ? Moved : 0)));
            if (moved) putFloat(out, s.position.x), putFloat(out, s.position.y);
            at = s.position;
        } else if (e.kind == Event::Kind::Clock) {
            // The first reading is relative to the header's clock, later ones to the reading
            // before.
            putVarint(out, zigzag(e.clock - clock));
            clock = e.clock;
        } else if (e.kind == Event::Kind::Screen) {
            putVarint(out, static_cast<uint64_t>(e.width));
            putVarint(out, static_cast<uint64_t>(e.height));
        }
    }
}

void putFrameTimes(std::string& out, const std::vector<uint32_t>& ms) {
    // Rounded up to whole bytes: five frames need two.
    std::string codes((ms.size() + 3) / 4, '\0');
    std::vector<uint32_t> listed;
    uint32_t last = kFirstFrameMs;
    for (size_t i = 0; i < ms.size(); ++i) {
        // Times 16, 17, 17, 40, 39 become Same, Longer, Same, Listed, Shorter, with 40 as the one
        // listed value.
        Code c = ms[i] == last       ? Same
                 : ms[i] == last + 1 ? Longer
                 : ms[i] + 1 == last ? Shorter
                                     : Listed;
        if (c == Listed) listed.push_back(ms[i]);
        // The earliest frame of four sits in the lowest bits, so the first four codes of that
        // example pack into C4.
        codes[i / 4] = static_cast<char>(codes[i / 4] | (c << (2 * (i % 4))));
        last = ms[i];
    }
    // The codes go out before the listed values, so their length follows from the frame count
    // alone and the reader can take them in one piece.
    out += codes;
    for (uint32_t v : listed) putVarint(out, v);
}

// ---------------------------------------------------------------- reading

class Reader {
  public:
    // Holds a view, not a copy: the bytes must outlive the reader and the pieces that take hands
    // out.
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool varint(uint64_t& v) {
        v = 0;
        for (int shift = 0; shift < 64 && pos_ < bytes_.size(); shift += 7) {
            auto b = static_cast<uint8_t>(bytes_[pos_++]);
            v |= static_cast<uint64_t>(b & 0x7f) << shift;
            // A tenth byte has room for just one more bit of the 64, so a larger one is refused
            // instead of losing its upper bits.
            if (!(b & 0x80)) return shift < 63 || b <= 1;
        }
        // Reached when the bytes run out or when the tenth byte still announces another.
        return false;
    }
    bool byte(uint8_t& b) {
        if (pos_ >= bytes_.size()) return false;
        b = static_cast<uint8_t>(bytes_[pos_++]);
        return true;
    }
    bool floatValue(float& f) {
        if (bytes_.size() - pos_ < 4) return false;
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<uint32_t>(static_cast<uint8_t>(bytes_[pos_++])) << (8 * i);
        std::memcpy(&f, &bits, 4);
        // Infinities and NaN are refused, so they cannot enter the replay as positions.
        return std::isfinite(f);
    }
    bool take(size_t n, std::string_view& out) {
        // Compared with what is left, because adding a huge n to the position could overflow.
        if (bytes_.size() - pos_ < n) return false;
        out = bytes_.substr(pos_, n);
        pos_ += n;
        return true;
    }
    bool done() const { return pos_ == bytes_.size(); }

  private:
    std::string_view bytes_;
    size_t pos_ = 0;
};

// Returns false so that a check can set its message and leave in one statement.
bool fail(std::string& error, const std::string& what) {
    error = what;
    return false;
}

// A whole number of `j[key]` in [min, max].
template <class T>
bool number(const json& j, const char* key, long long min, long long max, T& out,
            std::string& error) {
    // at throws on a missing key, so exactKeys must have passed for this object first.
    const json& v = j.at(key);
    bool ok = v.is_number_integer() &&
              (v.is_number_unsigned()
                   ? v.get<unsigned long long>() <= static_cast<unsigned long long>(max)
                   : v.get<long long>() >= min && v.get<long long>() <= max);
    if (!ok)
        return fail(error, std::string("header: \"") + key + "\" must be a whole number from " +
                               std::to_string(min) + " to " + std::to_string(max));
    out =
        static_cast<T>(v.is_number_unsigned() ? static_cast<long long>(v.get<unsigned long long>())
                                              : v.get<long long>());
    return true;
}

bool flag(const json& j, const char* key, bool& out, std::string& error) {
    if (!j.at(key).is_boolean())
        return fail(error, std::string("header: \"") + key + "\" must be true or false");
    out = j.at(key).get<bool>();
    return true;
}

bool seconds(const json& j, const char* key, double& out, std::string& error) {
    const json& v = j.at(key);
    if (!v.is_number() || !(v.get<double>() >= 0 && v.get<double>() <= 1e8))
        return fail(error, std::string("header: \"") + key + "\" must be seconds from 0 to 1e8");
    out = v.get<double>();
    return true;
}

bool exactKeys(const json& j, std::initializer_list<const char*> keys, const char* where,
               std::string& error) {
    if (!j.is_object()) return fail(error, std::string(where) + " must be a JSON object");
    // Missing keys are reported first. Once all are known to be present, a differing size can only
    // mean extra fields, and the loop below finds one to name.
    for (const char* k : keys)
        if (!j.contains(k)) return fail(error, std::string(where) + ": \"" + k + "\" is missing");
    if (j.size() != keys.size()) {
        for (const auto& item : j.items()) {
            const std::string& k = item.key();
            if (std::find_if(keys.begin(), keys.end(), [&](const char* n) { return k == n; }) ==
                keys.end())
                return fail(error, std::string(where) + ": unknown field \"" + k + "\"");
        }
    }
    return true;
}

bool readResult(const json& j, Result& r, std::string& error) {
    if (!exactKeys(j, {"completed", "score", "stars", "trace"}, "header: \"result\"", error))
        return false;
    const json& t = j.at("trace");
    // This is the form hex64 writes. Sixteen hex digits fill 64 bits exactly, so stoull below can
    // neither overflow nor meet a bad character.
    if (!t.is_string() || t.get<std::string>().size() != 16 ||
        t.get<std::string>().find_first_not_of("0123456789abcdef") != std::string::npos)
        return fail(error, "header: \"result\": \"trace\" must be 16 lowercase hex digits");
    r.trace = std::stoull(t.get<std::string>(), nullptr, 16);
    return flag(j, "completed", r.completed, error) &&
           number(j, "score", 0, 2147483647, r.score, error) &&
           number(j, "stars", 0, 3, r.stars, error);
}

bool readScreen(const json& j, Replay& r, std::string& error) {
    const json& s = j.at("screen");
    // The range is tested in the wide type before the values are narrowed to int, so an oversized
    // number cannot wrap into range.
    if (!s.is_array() || s.size() != 2 || !s[0].is_number_integer() || !s[1].is_number_integer() ||
        s[0].get<long long>() < 1 || s[0].get<long long>() > 16384 || s[1].get<long long>() < 1 ||
        s[1].get<long long>() > 16384)
        return fail(error, "header: \"screen\" must be [width, height] in pixels, 1 to 16384");
    r.width = s[0].get<int>();
    r.height = s[1].get<int>();
    return true;
}

bool readHeader(std::string_view text, Replay& r, std::string& error) {
    // With exceptions turned off, bad JSON comes back as a discarded value, which has to be tested
    // before anything else is read.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) return fail(error, "header: not valid JSON");
    // Must come before the lookups below: on this non-const object, operator[] would insert a null
    // for a missing key.
    if (!exactKeys(j,
                   {"game", "level", "x2", "timePlus", "restart", "help", "seed", "draws", "clock",
                    "time", "unscaledTime", "frameCount", "screen", "fps", "frames", "result"},
                   "header", error))
        return false;
    if (!j["game"].is_string() || j["game"].get<std::string>().empty() ||
        j["game"].get<std::string>().size() > 32)
        return fail(error, "header: \"game\" must be the game's version");
    if (!j["level"].is_object()) return fail(error, "header: \"level\" must be a JSON object");
    r.game = j["game"].get<std::string>();
    // Written out anew, so the text may differ in spacing and key order from the one recorded,
    // though it holds the same object.
    r.levelDef = j["level"].dump();
    // The chain stops at the first bad field, so the error names that one and the fields after it
    // stay at their defaults.
    return flag(j, "x2", r.x2, error) && number(j, "timePlus", 0, 3600, r.timePlus, error) &&
           flag(j, "restart", r.restart, error) && flag(j, "help", r.help, error) &&
           number(j, "seed", 0, 4294967295LL, r.seed, error) &&
           number(j, "draws", 0, static_cast<long long>(kMaxDraws), r.draws, error) &&
           number(j, "clock", -(1LL << 40), 1LL << 40, r.clock, error) &&
           seconds(j, "time", r.time, error) && seconds(j, "unscaledTime", r.unscaledTime, error) &&
           number(j, "frameCount", 0, 1000000000, r.frameCount, error) && readScreen(j, r, error) &&
           number(j, "fps", 0, 1000, r.fps, error) &&
           number(j, "frames", 1, kMaxFrames, r.frames, error) &&
           readResult(j["result"], r.result, error);
}

bool readInput(Reader& in, Event& e, Vec2& at, std::string& error) {
    uint8_t flags;
    if (!in.byte(flags)) return fail(error, "events: the file ends inside an input");
    // A set bit outside the five flags is refused, not ignored.
    if (flags & ~(Pressed | Released | Held | Back | Moved))
        return fail(error, "events: unknown input flags");
    // Without the flag the pointer stays where the last input left it; the caller keeps that
    // position in at from one event to the next.
    if (flags & Moved) {
        float x, y;
        if (!in.floatValue(x) || !in.floatValue(y))
            return fail(error, "events: a bad input position");
        at = {x, y};
    }
    e.input = {(flags & Pressed) != 0, (flags & Released) != 0, (flags & Held) != 0,
               (flags & Back) != 0, at};
    return true;
}

bool readPayload(Reader& in, Event& e, Vec2& at, int64_t& clock, std::string& error) {
    uint64_t a, b;
    switch (e.kind) {
        case Event::Kind::Input:
            return readInput(in, e, at, error);
        case Event::Kind::Clock:
            if (!in.varint(a)) return fail(error, "events: the file ends inside a clock reading");
            // Undoes zigzag: 3 gives 1 ^ -1, which is -2.
            clock += static_cast<int64_t>(a >> 1) ^ -static_cast<int64_t>(a & 1);
            if (clock < -(1LL << 40) || clock > (1LL << 40))
                return fail(error, "events: a clock reading out of range");
            e.clock = clock;
            return true;
        // A pause is just its frame and kind, with no payload to read.
        case Event::Kind::Pause:
            return true;
        case Event::Kind::Screen:
            // Both sides are checked as 64-bit values, before the casts to int could cut them
            // down.
            if (!in.varint(a) || !in.varint(b) || a < 1 || a > 16384 || b < 1 || b > 16384)
                return fail(error, "events: a screen size must be 1 to 16384 pixels a side");
            e.width = static_cast<int>(a);
            e.height = static_cast<int>(b);
            return true;
    }
    return fail(error, "events: unknown event kind");
}

bool readEvents(Reader& in, Replay& r, std::string& error) {
    uint64_t count;
    // The count is bounded by the frames before it sizes the reserve below: 100 frames allow at
    // most 416 events.
    if (!in.varint(count) || count > 4ull * r.frames + 16)
        return fail(error, "events: a bad event count");
    uint64_t frame = 0;
    int64_t clock = r.clock;
    Vec2 at;
    r.events.reserve(count);
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t delta;
        uint8_t kind;
        if (!in.varint(delta) || !in.byte(kind))
            return fail(error, "events: the file ends inside event " + std::to_string(i));
        frame += delta;
        // The step is tested by itself as well as the sum, because a huge step could wrap the sum
        // back into range. Steps cannot be negative, so accepted events are in frame order.
        if (delta >= r.frames || frame >= r.frames)
            return fail(error, "events: event " + std::to_string(i) + " is past the last frame");
        if (kind < 1 || kind > 4)
            return fail(error, "events: event " + std::to_string(i) + " has an unknown kind");
        Event e;
        e.frame = static_cast<uint32_t>(frame);
        e.kind = static_cast<Event::Kind>(kind);
        if (!readPayload(in, e, at, clock, error)) return false;
        r.events.push_back(e);
    }
    return true;
}

bool readFrameTimes(Reader& in, Replay& r, std::string& error) {
    // A fixed rate has no times in the file, just as encode leaves them out, and frameMs stays
    // empty.
    if (r.fps) return true;
    std::string_view codes;
    if (!in.take((r.frames + 3) / 4, codes))
        return fail(error, "frame times: the file ends inside them");
    r.frameMs.resize(r.frames);
    uint32_t last = kFirstFrameMs;
    for (uint32_t i = 0; i < r.frames; ++i) {
        auto c = static_cast<Code>((static_cast<uint8_t>(codes[i / 4]) >> (2 * (i % 4))) & 3);
        // last - 1 wraps when last is 0; the check below refuses that case before the value is
        // stored.
        uint64_t v = c == Same ? last : c == Longer ? last + 1 : c == Shorter ? last - 1 : 0;
        // Listed values are read as their codes turn up, which works because take has already
        // moved the reader past the codes.
        if (c == Listed && !in.varint(v))
            return fail(error, "frame times: the file ends inside the list");
        if ((c == Shorter && last == 0) || v > kMaxFrameMilliseconds)
            return fail(error, "frame times: frame " + std::to_string(i) +
                                   " is longer than a minute or shorter than 0");
        r.frameMs[i] = last = static_cast<uint32_t>(v);
    }
    // When the count is no multiple of four, the unused upper bits of the last byte must be zero:
    // five frames leave six such bits in the second byte.
    if (r.frames % 4 && static_cast<uint8_t>(codes.back()) >> (2 * (r.frames % 4)))
        return fail(error, "frame times: stray bits after the last frame");
    return true;
}

}  // namespace

std::string encode(const Replay& r) {
    // The explicit length leaves out the array's terminating null.
    std::string out(kMagic, 4);
    out.push_back(static_cast<char>(kFormat));
    std::string header = headerOf(r).dump();
    putVarint(out, header.size());
    out += header;
    putEvents(out, r);
    if (!r.fps) putFrameTimes(out, r.frameMs);
    return out;
}

bool parse(std::string_view bytes, Replay& out, std::string& error) {
    // Cleared first, then filled in as reading goes on, so after a failure it may hold part of a
    // replay and must not be used.
    out = Replay{};
    if (bytes.size() > kMaxBytes)
        return fail(error, "replay: larger than " + std::to_string(kMaxBytes) + " bytes");
    if (bytes.size() < 5 || bytes.substr(0, 4) != kMagic)
        return fail(error, "replay: not a replay file (no FCRP mark)");
    // Tested before the header, so a file in another format gets this message and not a confusing
    // one from a later check. The cast keeps bytes above 127 from showing as negative.
    if (static_cast<uint8_t>(bytes[4]) != kFormat)
        return fail(error, "replay: format " + std::to_string(static_cast<uint8_t>(bytes[4])) +
                               ", this game reads format " + std::to_string(kFormat));
    Reader in(bytes.substr(5));
    uint64_t length;
    std::string_view header;
    // The length is capped before take uses it, and the header is a view into the caller's bytes.
    if (!in.varint(length) || length > kMaxHeader || !in.take(length, header))
        return fail(error,
                    "header: missing or longer than " + std::to_string(kMaxHeader) + " bytes");
    // The order is that of the file and also of need: events use the header's clock and frame
    // count, and frame times use its rate and frame count.
    if (!readHeader(header, out, error) || !readEvents(in, out, error) ||
        !readFrameTimes(in, out, error))
        return false;
    if (!in.done()) return fail(error, "replay: bytes after the end");
    return true;
}

}  // namespace engine::replay
