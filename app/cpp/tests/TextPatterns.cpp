/*
 * Compiles the pattern anew on each call and reads group 1 of the matches. A pattern without a
 * group gives empty strings, a malformed one throws std::regex_error, and firstCapture leaves
 * `capture` untouched without a match.
 */
#include "TextPatterns.h"

#include <regex>

bool firstCapture(const std::string& text, const std::string& pattern, std::string& capture) {
    std::smatch match;
    if (!std::regex_search(text, match, std::regex(pattern))) {
        return false;
    }
    capture = match[1].str();
    return true;
}

std::vector<std::string> allCaptures(const std::string& text, const std::string& pattern) {
    const std::regex expression(pattern);
    std::vector<std::string> captures;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), expression); match != std::sregex_iterator();
         ++match) {
        captures.push_back((*match)[1].str());
    }
    return captures;
}
