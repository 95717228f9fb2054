// Build-time tool: reads the Mandarin readings of the Han characters (the
// tab-separated "U+XXXX<TAB>field<TAB>value" lines of the Unicode Han
// database's readings file) and writes a C++ table that gives, for every
// character with a reading, the set of Latin initials of all its readings.
//
// Every reading counts, not only the most common one: a stock name is typed
// by whichever reading its reader has in mind (行 is both xing and hang).
//
// Usage: generate_reading_initials READINGS.txt|- OUTPUT.cpp ("-" reads
// standard input). The output is written beside OUTPUT and renamed into
// place only when complete, so an interrupted run never leaves a short table.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The fields that list Mandarin readings in Hanyu Pinyin.
bool isReadingField(const std::string& field)
{
    return field == "kMandarin" || field == "kHanyuPinyin" || field == "kHanyuPinlu" || field == "kXHC1983"
           || field == "kTGHZ2013";
}

// Decodes the first UTF-8 code point of text; 0 when there is none.
char32_t firstCodePoint(const std::string& text)
{
    if (text.empty())
        return 0;
    const auto b0 = static_cast<unsigned char>(text[0]);
    if (b0 < 0x80)
        return b0;
    int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
    if (extra < 0 || text.size() < std::size_t(extra) + 1)
        return 0;
    char32_t value = b0 & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i)
        value = (value << 6) | (static_cast<unsigned char>(text[std::size_t(i)]) & 0x3F);
    return value;
}

// The typed letter of a pinyin syllable's first sound: tone marks are
// dropped, and I, U, V and ü are all typed as Y (the Zhuyin medials ㄧ and
// ㄩ). 0 for anything that is not a syllable.
char initialOf(const std::string& syllable)
{
    const char32_t c = firstCodePoint(syllable);
    char letter = 0;
    if (c >= 'a' && c <= 'z')
        letter = static_cast<char>(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z')
        letter = static_cast<char>(c);
    else if ((c >= 0xE0 && c <= 0xE5) || c == 0x101 || c == 0x1CE)
        letter = 'A';
    else if ((c >= 0xE8 && c <= 0xEB) || c == 0x113 || c == 0x11B || c == 0x1EBF || c == 0x1EC1)
        letter = 'E';
    else if ((c >= 0xF2 && c <= 0xF6) || c == 0x14D || c == 0x1D2)
        letter = 'O';
    else if (c == 0x144 || c == 0x148 || c == 0x1F9)
        letter = 'N';
    else if (c == 0x1E3F)
        letter = 'M';
    else if (c == 0xFC || (c >= 0x1D6 && c <= 0x1DC))
        letter = 'Y';
    if (letter == 'I' || letter == 'U' || letter == 'V')
        letter = 'Y';
    return letter;
}

// Adds the initials of every reading in a field's value: entries are
// separated by spaces, may start with a dictionary position ending in ':',
// may list several readings separated by ',' and may end with a count in
// parentheses.
uint32_t initialsOf(const std::string& value)
{
    uint32_t mask = 0;
    std::istringstream entries(value);
    std::string entry;
    while (entries >> entry) {
        const auto colon = entry.rfind(':');
        if (colon != std::string::npos)
            entry = entry.substr(colon + 1);
        std::istringstream readings(entry);
        std::string reading;
        while (std::getline(readings, reading, ',')) {
            if (const char letter = initialOf(reading))
                mask |= uint32_t{1} << (letter - 'A');
        }
    }
    return mask;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: generate_reading_initials READINGS.txt|- OUTPUT.cpp\n";
        return 2;
    }
    const std::string inputName = argv[1];
    std::ifstream file;
    if (inputName != "-") {
        file.open(inputName);
        if (!file) {
            std::cerr << "cannot read " << inputName << '\n';
            return 1;
        }
    }
    std::istream& in = inputName == "-" ? std::cin : file;
    std::map<char32_t, uint32_t> table;
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() < 3 || line.compare(0, 2, "U+") != 0)
            continue;
        std::istringstream fields(line);
        std::string point, field, value;
        if (!std::getline(fields, point, '\t') || !std::getline(fields, field, '\t')
            || !std::getline(fields, value))
            continue;
        if (!isReadingField(field))
            continue;
        const unsigned long code = std::stoul(point.substr(2), nullptr, 16);
        // Names arrive in two-byte code pages, so only the basic plane matters.
        if (code > 0xFFFF)
            continue;
        if (const uint32_t mask = initialsOf(value))
            table[static_cast<char32_t>(code)] |= mask;
    }
    if (table.empty()) {
        std::cerr << "no readings found in " << inputName << '\n';
        return 1;
    }
    const std::string outputName = argv[2];
    const std::string partName = outputName + ".part";
    std::ofstream out(partName);
    out << "// Generated at build time from the Unicode Han readings; do not edit.\n"
           "#include \"core/text/reading_initials_table.h\"\n\n"
           "namespace qdx {\n\n"
           "const ReadingInitialsEntry kReadingInitials[] = {\n";
    for (const auto& [code, mask] : table) {
        char row[48];
        std::snprintf(row, sizeof row, "    {0x%04X, 0x%07X},\n", unsigned(code), unsigned(mask));
        out << row;
    }
    out << "};\n\nconst std::size_t kReadingInitialsCount = " << table.size() << ";\n\n} // namespace qdx\n";
    out.close();
    if (!out || in.bad()) {
        std::cerr << "cannot write " << partName << '\n';
        return 1;
    }
    std::filesystem::rename(partName, outputName);
    return 0;
}
