/*
 * Splits a text resource at spaces, line feeds and square brackets and stores the pieces as
 * numbers in a grid, logging each one. Start gathers characters in tam, store converts the
 * finished token, and loadlist writes it at the x and y cursor. The first bad token ends the
 * reading; numbers stored before it stay.
 */
#include "services/ReadTXT.h"

#include <cctype>
#include <charconv>

#include "platform/Api.h"

namespace {

const char* const kResource = "New";

// A carriage return or a tab does not separate: it stays in the token, where parseInt trims it
// from the ends, so "5\r" still reads as 5.
bool isSeparator(char c) {
    return c == ' ' || c == '\n' || c == '[' || c == ']';
}

// A decimal 32-bit integer with an optional sign, white space allowed around it.
std::optional<int32_t> parseInt(const std::string& token) {
    size_t begin = 0, end = token.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(token[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(token[end - 1]))) --end;
    // from_chars takes a minus sign but no plus sign.
    if (begin < end && token[begin] == '+' && ++begin < end && token[begin] == '-')
        return std::nullopt;
    if (begin == end) return std::nullopt;
    int32_t value = 0;
    auto [last, error] = std::from_chars(token.data() + begin, token.data() + end, value);
    // Rejects overflow, as 2147483648 sets an error, and leftovers, as "12a" stops at the a.
    if (error != std::errc() || last != token.data() + end) return std::nullopt;
    return value;
}

void logError(const std::string& line) {
    engine::Engine::current().log().error(line);
}

}  // namespace

void ReadTXT::Start() {
    tam.reset();
    asset = engine::Engine::current().resources().LoadText(kResource);
    if (!asset) {
        logError(std::string("ReadTXT: text resource \"") + kResource + "\" not found (text/" +
                 kResource + ".txt)");
        return;
    }
    textasset = *asset;
    for (char c : textasset) {
        if (!isSeparator(c)) {
            tam = tam.value_or("") + c;
            continue;
        }
        // Between adjacent separators tam is empty, so "] [" yields no token and no error.
        if (tam && !store(*tam)) return;
        tam.reset();
    }
    // A token that no separator ends is dropped.
}

bool ReadTXT::store(const std::string& token) {
    std::optional<int32_t> value = parseInt(token);
    if (!value) {
        logError(std::string("ReadTXT: text resource \"") + kResource + "\": \"" + token +
                 "\" is not a 32-bit whole number; reading stopped");
        return false;
    }
    loadlist(*value);
    return true;
}

void ReadTXT::loadlist(int val) {
    list[x][y] = val;
    engine::Debug::Log(std::to_string(list[x][y]));
    if (x > 1) return;
    // y runs through 0, 1 and 2 before x moves on, so the fourth number lands in list[1][0].
    if (y > 1) {
        ++x;
        y = 0;
    } else {
        ++y;
    }
}
