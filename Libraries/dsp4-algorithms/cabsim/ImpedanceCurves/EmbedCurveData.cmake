# Compiles the speaker-impedance curve data files (ImpedanceCurves/data/*.json) into the curve
# generator (whose output, the curves, the cabinet library compiles in):
# at configure time each file is compacted (blanks and line breaks removed; no string of the format
# holds a blank) into a raw string literal of a generated header. Adding or editing a data file
# re-runs the configure step.

# cabsim_generate_curve_data_texts(<output header> <data folder>)
function(cabsim_generate_curve_data_texts output data_dir)
  file(GLOB files CONFIGURE_DEPENDS ${data_dir}/*.json)
  list(SORT files)
  set(entries "")
  foreach(file IN LISTS files)
    file(READ ${file} text)
    string(REGEX REPLACE "[ \t\r\n]" "" text "${text}")
    get_filename_component(name ${file} NAME)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    string(APPEND entries "    {\"${name}\", R\"json(${text})json\"},\n")
  endforeach()
  file(CONFIGURE OUTPUT ${output} @ONLY CONTENT
"// Generated at configure time from cabsim/ImpedanceCurves/data/*.json: edit those files.
#pragma once

namespace impedance::generated {

struct CurveDataText {
    const char* file;
    const char* text;
};

// One entry per data file, in file-name order.
inline constexpr CurveDataText impedanceCurveDataTexts[] = {
@entries@};

} // namespace impedance::generated
")
endfunction()
