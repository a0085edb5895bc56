#pragma once

// Regular-expression searches over recorded request texts (ECMAScript syntax, as std::regex).
// Compiled once in TextPatterns.cpp: <regex> costs every unit that instantiates it seconds of
// compile time.

#include <string>
#include <vector>

// The first capture group of the first match of `pattern` in `text`, into `capture`; whether
// there was a match.
bool firstCapture(const std::string& text, const std::string& pattern, std::string& capture);

// The first capture group of every match of `pattern` in `text`, in order.
std::vector<std::string> allCaptures(const std::string& text, const std::string& pattern);
