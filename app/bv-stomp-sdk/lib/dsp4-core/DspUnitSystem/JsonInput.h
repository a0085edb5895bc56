#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vlx {

// The one way to read JSON that comes from outside the program (device answers, preset files,
// cloud replies): every such reader goes through parseJsonInput or readJsonInput.
//
// Objects and arrays nested deeper than kMaxJsonNesting are refused. The parser itself does
// not recurse, but printing, copying, converting and comparing a value recurse once per level,
// so a document of 100,000 levels (200 kB, about 1 kB compressed on the wire) would overflow a
// worker thread's stack. Real documents nest fewer than 20 levels; 256 leaves ample room and
// stays far below any stack.
//
// A refusal throws the JSON library's parse_error, the same exception as malformed text, so
// every caller's existing failure path covers it and nothing is half-read.
inline constexpr std::size_t kMaxJsonNesting = 256;

namespace jsoninput {

// The library's document builder with a depth count in front: one increment per object or
// array, so the limit costs nothing measurable on the hot paths.
template <typename Json> class NestingLimitedBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;

public:
    explicit NestingLimitedBuilder(Json& result) : Base(result, true) {}

    bool start_object(std::size_t elements) {
        enter();
        return Base::start_object(elements);
    }
    bool end_object() {
        --depth;
        return Base::end_object();
    }
    bool start_array(std::size_t elements) {
        enter();
        return Base::start_array(elements);
    }
    bool end_array() {
        --depth;
        return Base::end_array();
    }

private:
    void enter() {
        if (++depth > kMaxJsonNesting) {
            throw Json::parse_error::create(
                101, 0, "objects and arrays nested deeper than " + std::to_string(kMaxJsonNesting) + " levels",
                nullptr);
        }
    }

    std::size_t depth = 0;
};

template <typename Json, typename Input> Json parse(Input&& input, bool strict) {
    Json result;
    NestingLimitedBuilder<Json> builder(result);
    Json::sax_parse(std::forward<Input>(input), &builder, nlohmann::json::input_format_t::json, strict);
    return result;
}

} // namespace jsoninput

// Strict: only whitespace may follow the value. Throws the JSON library's parse_error for
// malformed or too deeply nested text.
template <typename Json = nlohmann::json> Json parseJsonInput(std::string_view text) {
    return jsoninput::parse<Json>(text, true);
}

// Not strict: stops after the first complete value and leaves the rest in the stream. Throws
// like parseJsonInput.
template <typename Json = nlohmann::json> Json readJsonInput(std::istream& in) {
    return jsoninput::parse<Json>(in, false);
}

} // namespace vlx
