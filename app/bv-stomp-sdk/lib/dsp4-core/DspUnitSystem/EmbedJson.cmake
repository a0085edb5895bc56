# Turns the JSON data files of the chain templates and the processor-utilisation profile into
# headers of raw string literals at configure time, so the constants stay data that reviewers
# can read line by line while the program carries the exact compact texts.
#
# Compaction removes every blank, tab and line break; with BLANK_AFTER_COLON it then puts one
# blank back after each colon (the layout of the utilisation profiles). None of these documents
# holds a blank or a colon inside a string, so the result is the document itself, only
# re-spaced. Editing a data file re-runs the configure step.

# bvs_compact_json(<out_var> <file> [BLANK_AFTER_COLON])
function(bvs_compact_json out_var file)
  cmake_parse_arguments(ARG "BLANK_AFTER_COLON" "" "" ${ARGN})
  file(READ ${file} text)
  string(REGEX REPLACE "[ \t\r\n]" "" text "${text}")
  if(ARG_BLANK_AFTER_COLON)
    string(REPLACE ":" ": " text "${text}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# bvs_generate_chain_template_texts(<output header> <data folder> <names...>)
# The names are the template names in template-type order (0 to 11); each has <name>.json in
# the data folder.
function(bvs_generate_chain_template_texts output data_dir)
  set(entries "")
  foreach(name IN LISTS ARGN)
    bvs_compact_json(text ${data_dir}/${name}.json)
    string(APPEND entries "    {\"${name}\", R\"json(${text})json\"},\n")
  endforeach()
  file(CONFIGURE OUTPUT ${output} @ONLY CONTENT
"// Generated at configure time from dsp4-core/DspUnitSystem/ChainTemplates/*.json: edit those files.
#pragma once

namespace vlx::generated {

struct NamedJsonText {
    const char* name;
    const char* text;
};

// In template-type order, 0 to 11.
inline constexpr NamedJsonText chainTemplateTexts[] = {
@entries@};

} // namespace vlx::generated
")
endfunction()

# bvs_generate_utilization_profile_texts(<output header> <bvStomp profile file> <kvr2 profile file>)
function(bvs_generate_utilization_profile_texts output bvstomp_file kvr2_file)
  bvs_compact_json(bvstomp ${bvstomp_file} BLANK_AFTER_COLON)
  bvs_compact_json(kvr2 ${kvr2_file} BLANK_AFTER_COLON)
  file(CONFIGURE OUTPUT ${output} @ONLY CONTENT
"// Generated at configure time from dsp4-core/DspUnitSystem/UtilizationProfiles/*.json: edit those files.
#pragma once

namespace vlx::generated {

inline constexpr char utilizationProfileBvStompText[] = R\"json(@bvstomp@)json\";
inline constexpr char utilizationProfileKvr2Text[] = R\"json(@kvr2@)json\";

} // namespace vlx::generated
")
endfunction()
