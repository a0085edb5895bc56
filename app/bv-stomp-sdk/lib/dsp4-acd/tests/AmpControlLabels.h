/*
 * Builds one table that gives, for each amp unit id in it, an ordered list of control ids and
 * labels. Lists used by several units are written once as locals of a builder function, a few of
 * them made by copying another list and inserting an entry, and the returned rows then copy them
 * in. An accessor runs the builder on its first call and hands out the same read-only table from
 * then on. Since many rows share a local, an edit to one list changes the expected controls of
 * every unit whose row names it.
 */
#pragma once

#include <utility>
#include <vector>

// The amp units' own controls with the label each handler traces and each setter is named after
// ("Treb" traces "Treb set, ..." and reaches setTreb), unit by unit: one table for the log records
// and for the setter calls.

struct LabelledUnit {
    // Points at a string literal, so there is nothing to free and the pointer stays valid for the
    // whole run. Compare it by content (strcmp, std::string); comparing pointers may fail for
    // equal text.
    const char* unit;
    // Each id is its label in lower case, but the label can't be rebuilt from the id: "midfreq"
    // goes with "Midfreq" in drovinV2 and with "MidFreq" in superDorrick. SetterLog looks setters
    // up by exact name, so the capitals matter. The pairs keep the order written in the row.
    std::vector<std::pair<const char*, const char*>> labels; // control id, label
};

namespace ampcontrollabels {

// Returns a fresh table by value, and each row owns its own copy of its label list, so the locals
// below can go out of scope. Every call allocates the whole table again; labelledAmpUnits() keeps
// one result for reuse.
inline std::vector<LabelledUnit> build() {
    // Nine controls for the three Ac30Tb rows. The other AC30 rows use different lists with other
    // labels, "Treble" instead of "Treb" among them, so they can't be pointed here.
    const std::vector<std::pair<const char*, const char*>> ac30tb{
        {"gain", "Gain"}, {"bass", "Bass"}, {"mid", "Mid"}, {"treb", "Treb"}, {"bias", "Bias"},
        {"sag", "Sag"}, {"mastervolume", "MasterVolume"}, {"brightsw", "BrightSw"}, {"cut", "Cut"}};
    // "StrDyn" is also the start of "StrDynFreq", so a search in traced text has to include what
    // follows the label ("StrDyn set,") or it will match both controls.
    const std::vector<std::pair<const char*, const char*>> lirrow{
        {"gain", "Gain"}, {"bass", "Bass"}, {"mid", "Mid"}, {"treb", "Treb"}, {"strdyn", "StrDyn"},
        {"strdynfreq", "StrDynFreq"}};
    // The filter type comes first, ahead of the gain; three rows share the list.
    const std::vector<std::pair<const char*, const char*>> acousticSim{
        {"prefilttype", "PreFiltType"}, {"gain", "Gain"}, {"bass", "Bass"}, {"mid", "Mid"}, {"treb", "Treb"}};
    // The first control is "Volume" here. The ACD_Ampeg66B15KVACD row has "Gain" in that place
    // with the other four unchanged, and so spells out its own list.
    const std::vector<std::pair<const char*, const char*>> b15{
        {"volume", "Volume"}, {"bass", "Bass"}, {"mid", "Mid"}, {"treb", "Treb"}, {"inputjack", "InputJack"}};
    // Twelve controls for four rows. "HBE" is all capitals, so capitalising only the first letter
    // of the id would give a setter name that doesn't match.
    const std::vector<std::pair<const char*, const char*>> be100{
        {"gain", "Gain"}, {"bass", "Bass"},   {"mid", "Mid"}, {"treb", "Treb"}, {"mastervolume", "MasterVolume"},
        {"voice", "Voice"}, {"hbe", "HBE"}, {"fat", "Fat"}, {"sat", "Sat"},   {"c45", "C45"},
        {"presence", "Presence"}, {"sag", "Sag"}};
    // Holds the same eight pairs in the same order as plexi87, which the ACD_Dorrick59KV row uses.
    // A change meant for all three Dorrick59 rows therefore has to reach that row too.
    const std::vector<std::pair<const char*, const char*>> dorrick59{
        {"gain", "Gain"}, {"bass", "Bass"}, {"mid", "Mid"}, {"treb", "Treb"}, {"bias", "Bias"},
        {"sag", "Sag"}, {"presence", "Presence"}, {"blend", "Blend"}};
    // Twelve rows share this list: the plain, Med and High forms, each bare and with CabIR, KV and
    // RW. The switch is "Bright" here, not the "BrightSw" of ac30tb.
    const std::vector<std::pair<const char*, const char*>> grindel{
        {"gain", "Gain"}, {"bass", "Bass"}, {"mid", "Mid"}, {"treb", "Treb"}, {"sag", "Sag"},
        {"mastervolume", "MasterVolume"}, {"bright", "Bright"}};
    // Uses the long labels "Treble" and "Middle". "Master" is also the end of "LeadMaster", so
    // labels must be matched whole and not as substrings.
    const std::vector<std::pair<const char*, const char*>> harwick{
        {"gain", "Gain"}, {"treble", "Treble"}, {"middle", "Middle"}, {"bass", "Bass"}, {"leadgain", "LeadGain"},
        {"leadmaster", "LeadMaster"}, {"master", "Master"}, {"presence", "Presence"}, {"eq", "Eq"},
        {"bright", "Bright"}, {"midswitch", "MidSwitch"}, {"deep", "Deep"}, {"tonestackbypass", "TonestackBypass"},
        {"leadswitch", "LeadSwitch"}};
    // The Wrennet57 and the Sablin 57 and 65 share their six controls.
    const std::vector<std::pair<const char*, const char*>> wrennet{
        {"gain", "Gain"}, {"bass", "Bass"}, {"mid", "Mid"}, {"treb", "Treb"}, {"bias", "Bias"}, {"sag", "Sag"}};
    // Eight controls for the four PellumIV rows whose ids don't contain ZUV; those that do take
    // the shorter list that follows.
    const std::vector<std::pair<const char*, const char*>> pellum{
        {"gain", "Gain"}, {"bass", "Bass"}, {"mid", "Mid"}, {"treb", "Treb"}, {"bias", "Bias"},
        {"sag", "Sag"}, {"mastervolume", "MasterVolume"}, {"fat", "Fat"}};
    // The pellum list without "Bias" and "Sag". Pointing a ZUV row at pellum would make the table
    // expect two more setters of it.
    const std::vector<std::pair<const char*, const char*>> zuv{
        {"gain", "Gain"}, {"bass", "Bass"}, {"mid", "Mid"}, {"treb", "Treb"}, {"mastervolume", "MasterVolume"},
        {"fat", "Fat"}};
    // Long tone labels ("Middle", "Treble") together with a plain "Volume" where many other lists
    // have "MasterVolume".
    const std::vector<std::pair<const char*, const char*>> diezel{
        {"gain", "Gain"}, {"bass", "Bass"}, {"middle", "Middle"}, {"treble", "Treble"}, {"volume", "Volume"},
        {"presence", "Presence"}, {"deep", "Deep"}};
    // The same eight controls as kdz3 and jcm800, but with the master volume second instead of
    // seventh. The lists are interchangeable only for a reader that ignores order.
    const std::vector<std::pair<const char*, const char*>> dr103{
        {"gain", "Gain"}, {"mastervolume", "MasterVolume"}, {"bass", "Bass"}, {"mid", "Mid"},
        {"treb", "Treb"}, {"bias", "Bias"}, {"sag", "Sag"}, {"presence", "Presence"}};
    // Three amp controls followed by five effect controls. "Reverb" is the beginning of
    // "ReverbMute", two separate controls with separate setters.
    const std::vector<std::pair<const char*, const char*>> sablinReverb{
        {"volume", "Volume"}, {"bass", "Bass"}, {"treb", "Treb"}, {"reverb", "Reverb"},
        {"reverbmute", "ReverbMute"}, {"speed", "Speed"}, {"intensity", "Intensity"},
        {"tremolomute", "TremoloMute"}};
    // Differs from ampOnly in the first control alone: "Gain" here, "Volume" there. The three
    // SablinReverb65NoFx rows take this one, while the IvrelVibrato and 68Custom NoFx rows take
    // ampOnly.
    const std::vector<std::pair<const char*, const char*>> noFx{{"gain", "Gain"}, {"bass", "Bass"}, {"treb", "Treb"}};
    // Shared by six SablinReverb rows and four KelderanReverb rows, so a control added for one
    // family would be expected of the other as well.
    const std::vector<std::pair<const char*, const char*>> ampOnly{
        {"volume", "Volume"}, {"bass", "Bass"}, {"treb", "Treb"}};
    // Nine rows use this list: Blue, Green and Red, each bare, with CabIR and with KV. It has both
    // "Gain" and "Volume", and no "MasterVolume".
    const std::vector<std::pair<const char*, const char*>> kdz100s{
        {"gain", "Gain"}, {"volume", "Volume"}, {"bass", "Bass"}, {"mid", "Mid"}, {"treb", "Treb"},
        {"presence", "Presence"}, {"resonance", "Resonance"}, {"speakerimpedanceenable", "SpeakerImpedanceEnable"}};
    // Equal to jcm800 pair for pair, yet a separate list: editing this one affects the three Kdz3
    // rows and leaves the rows on jcm800 as they are.
    const std::vector<std::pair<const char*, const char*>> kdz3{
        {"gain", "Gain"}, {"bass", "Bass"}, {"mid", "Mid"}, {"treb", "Treb"}, {"bias", "Bias"},
        {"sag", "Sag"}, {"mastervolume", "MasterVolume"}, {"presence", "Presence"}};
    // The Umbrin's seven controls; the Dual Peregal Bass has the same over the Morvel65 algorithm.
    const std::vector<std::pair<const char*, const char*>> umbrin{
        {"gain", "Gain"}, {"bass", "Bass"}, {"mid", "Mid"}, {"treb", "Treb"}, {"bias", "Bias"},
        {"sag", "Sag"}, {"brightsw", "BrightSw"}};
    // The gain comes last and the master is "Master", not "MasterVolume", so a reader can't take
    // the first pair of a row to be its gain.
    const std::vector<std::pair<const char*, const char*>> dualRectifier{
        {"master", "Master"}, {"presence", "Presence"}, {"bass", "Bass"}, {"mid", "Mid"}, {"treb", "Treb"},
        {"gain", "Gain"}};
    // The tone controls are "Low", "Mid" and "High" instead of bass and treble labels. Twelve rows
    // share the list: three colours, full and Half, each with and without CabIR.
    const std::vector<std::pair<const char*, const char*>> corvint{
        {"gain", "Gain"}, {"low", "Low"}, {"mid", "Mid"}, {"high", "High"}, {"volume", "Volume"},
        {"resonance", "Resonance"}, {"presence", "Presence"}};
    // "BoostEnable", "Boost" and "HiBoost" are three controls with one word in common, so match
    // whole labels. The KV row has its own ten controls, with "Mid" and "Midfreq" in place of
    // "MidLo" and "MidHi", and with neither "BoostEnable" nor "MasterVolume".
    const std::vector<std::pair<const char*, const char*>> gk800rb{
        {"volume", "Volume"}, {"bass", "Bass"}, {"midlo", "MidLo"}, {"midhi", "MidHi"}, {"treb", "Treb"},
        {"boostenable", "BoostEnable"}, {"boost", "Boost"}, {"locut", "LoCut"}, {"midcontour", "MidContour"},
        {"hiboost", "HiBoost"}, {"mastervolume", "MasterVolume"}};
    // Has two channel volumes and a master volume but no control called just "Volume" or "Gain".
    const std::vector<std::pair<const char*, const char*>> hiwatt{
        {"normalvolume", "NormalVolume"}, {"brightvolume", "BrightVolume"}, {"bass", "Bass"},
        {"treble", "Treble"}, {"middle", "Middle"}, {"presence", "Presence"}, {"mastervolume", "MasterVolume"}};
    // The tone controls run from treble down to bass, the reverse of the usual order in this
    // table, and the bright switch comes before them.
    const std::vector<std::pair<const char*, const char*>> jc120{
        {"gain", "Gain"}, {"bright", "Bright"}, {"treb", "Treb"}, {"mid", "Mid"}, {"bass", "Bass"}};
    // Used by the three Jcm800 rows and the three Rect2 rows. A control that only one family gains
    // needs a list of its own first, or the other family's rows will expect it too.
    const std::vector<std::pair<const char*, const char*>> jcm800{
        {"gain", "Gain"}, {"bass", "Bass"}, {"mid", "Mid"}, {"treb", "Treb"}, {"bias", "Bias"},
        {"sag", "Sag"}, {"mastervolume", "MasterVolume"}, {"presence", "Presence"}};
    // Has "Preamp" and no "Gain", and starts with the presence. The three JCM800BVS rows use it;
    // the plain Jcm800 rows don't.
    const std::vector<std::pair<const char*, const char*>> jcm800bvs{
        {"presence", "Presence"}, {"bass", "Bass"}, {"mid", "Mid"}, {"treb", "Treb"},
        {"mastervolume", "MasterVolume"}, {"preamp", "Preamp"}};
    // Six rows share this: the two head rows and the four BV59Dorrick and BVCust59Dorrick rows.
    // Changing it for the head changes the Dorrick rows too.
    const std::vector<std::pair<const char*, const char*>> jtm45Head{
        {"brightvolume", "BrightVolume"}, {"normalvolume", "NormalVolume"}, {"treble", "Treble"},
        {"bass", "Bass"}, {"middle", "Middle"}, {"presence", "Presence"}};
    // The head's six controls plus the two tremolo ones, but with "Middle" ahead of "Bass" where
    // jtm45Head has them the other way round. Appending to a copy of jtm45Head would therefore
    // give a different order.
    const std::vector<std::pair<const char*, const char*>> jtm45Trem{
        {"brightvolume", "BrightVolume"}, {"normalvolume", "NormalVolume"}, {"treble", "Treble"},
        {"middle", "Middle"}, {"bass", "Bass"}, {"presence", "Presence"}, {"tremintensity", "TremIntensity"},
        {"tremspeed", "TremSpeed"}};
    // Also the base of the two lists that follow, so a control added here reaches the Clip and
    // Lead rows too. Adding one among the first four moves the place where "RhythmClip" is
    // inserted.
    const std::vector<std::pair<const char*, const char*>> jubilee{
        {"gain", "Gain"}, {"bass", "Bass"}, {"mid", "Mid"}, {"treb", "Treb"}, {"presence", "Presence"},
        {"sag", "Sag"}, {"mastervolume", "MasterVolume"}};
    // A copy that is not const, because the next step inserts into it; jubilee itself stays as it
    // is for its own four rows.
    std::vector<std::pair<const char*, const char*>> jubileeClip = jubilee;
    // Index 4 lies after Gain (0), Bass (1), Mid (2) and Treb (3), so the result is Gain, Bass,
    // Mid, Treb, RhythmClip, Presence, Sag, MasterVolume. The offset is a fixed number: jubilee
    // must keep at least four pairs, and reordering them changes what the new one follows.
    jubileeClip.insert(jubileeClip.begin() + 4, {"rhythmclip", "RhythmClip"});
    // Starts from jubilee and not from jubileeClip, so the Lead rows get no "RhythmClip".
    std::vector<std::pair<const char*, const char*>> jubileeLead = jubilee;
    // Added at the end, which makes eight controls. The label begins with "MasterVolume", itself
    // the pair just before it, so a prefix match would confuse the two.
    jubileeLead.push_back({"mastervolumelead", "MasterVolumeLead"});
    // Five rows use these four controls: three LinearGain and two StudioPreamp.
    const std::vector<std::pair<const char*, const char*>> linearGain{
        {"gain", "Gain"}, {"bass", "Bass"}, {"mid", "Mid"}, {"treb", "Treb"}};
    // Seventeen controls. "MidGEQ" is contained in both "LowMidGEQ" and "HighMidGEQ", so a
    // substring search would count one setter as another. The positions matter to the list derived
    // next, which inserts by index.
    const std::vector<std::pair<const char*, const char*>> markIICA{
        {"gain", "Gain"}, {"bright", "Bright"}, {"bassshift", "BassShift"}, {"bass", "Bass"}, {"mid", "Mid"},
        {"treb", "Treb"}, {"trebshift", "TrebShift"}, {"deep", "Deep"}, {"mastervolume", "MasterVolume"},
        {"lowgeq", "LowGEQ"}, {"lowmidgeq", "LowMidGEQ"}, {"midgeq", "MidGEQ"}, {"highmidgeq", "HighMidGEQ"},
        {"highgeq", "HighGEQ"}, {"enablegeq", "EnableGEQ"}, {"presence", "Presence"}, {"sag", "Sag"}};
    // Copied before the insertion so that the ClassA rows keep their seventeen controls.
    std::vector<std::pair<const char*, const char*>> markIICAB = markIICA;
    // Index 8 is "MasterVolume" when counting from Gain at 0, and "Deep" is 7, so "LeadBright"
    // lands between them and the list grows to eighteen. A pair added earlier in markIICA would
    // shift this place unless the offset is changed with it.
    markIICAB.insert(markIICAB.begin() + 8, {"leadbright", "LeadBright"});
    // The two channel volumes are numbered, "Volume1" and "Volume2". The Plexi87 rows don't belong
    // here; they have their own list with gain, bias, sag and blend.
    const std::vector<std::pair<const char*, const char*>> plexi{
        {"volume1", "Volume1"}, {"volume2", "Volume2"}, {"treble", "Treble"}, {"bass", "Bass"},
        {"middle", "Middle"}, {"presence", "Presence"}};
    // The first seven pairs of pellum, without its closing "Fat".
    const std::vector<std::pair<const char*, const char*>> or120{
        {"gain", "Gain"}, {"bass", "Bass"}, {"mid", "Mid"}, {"treb", "Treb"}, {"bias", "Bias"},
        {"sag", "Sag"}, {"mastervolume", "MasterVolume"}};
    // Mixes the two naming styles: the long "Treble" beside the short "Mid". Rewriting either to
    // match the other would name a different setter.
    const std::vector<std::pair<const char*, const char*>> rockerverb{
        {"gain", "Gain"}, {"treble", "Treble"}, {"mid", "Mid"}, {"bass", "Bass"}, {"volume", "Volume"}};
    // Serves the ACD_Dorrick59KV row as well as the three Plexi87 rows, so an edit here reaches
    // beyond the units it is named after.
    const std::vector<std::pair<const char*, const char*>> plexi87{
        {"gain", "Gain"}, {"bass", "Bass"}, {"mid", "Mid"}, {"treb", "Treb"}, {"bias", "Bias"},
        {"sag", "Sag"}, {"presence", "Presence"}, {"blend", "Blend"}};
    // The AC30 channels over the cabinet and decibel-volume bases; the plain Brilliant and the Normal KV
    // rows keep their own lists below.
    const std::vector<std::pair<const char*, const char*>> ac30Brilliant{
        {"volume", "Volume"}, {"treble", "Treble"}, {"bass", "Bass"}, {"cut", "Cut"}};
    // Only a volume and a cut, with no tone controls at all. The ACD_AC30NormalKV row repeats the
    // same two pairs inline, so it doesn't follow changes made here.
    const std::vector<std::pair<const char*, const char*>> ac30Normal{
        {"volume", "Volume"}, {"cut", "Cut"}};
    // Its first five pairs are those of bvalcornNoFx; bias and sag come on top. Only the
    // ACD_AlcornRW row uses it.
    const std::vector<std::pair<const char*, const char*>> alcorn{
        {"gain", "Gain"}, {"bass", "Bass"}, {"mid", "Mid"}, {"treb", "Treb"}, {"brightsw", "BrightSw"},
        {"bias", "Bias"}, {"sag", "Sag"}};
    // The five controls of the BVAlcorn vibrato channel without effects; the MorvelReverb65 no-effects
    // units have the same, and their normal and vibrato channels those of the BVAlcorn normal and
    // vibrato channels.
    const std::vector<std::pair<const char*, const char*>> bvalcornNoFx{
        {"gain", "Gain"}, {"bass", "Bass"}, {"mid", "Mid"}, {"treb", "Treb"}, {"brightsw", "BrightSw"}};
    // bvalcornNoFx with "Volume" in place of "Gain". A row given the wrong one of the two would
    // look for setGain where the unit is expected to reach setVolume, or the reverse.
    const std::vector<std::pair<const char*, const char*>> bvalcornNormal{
        {"volume", "Volume"}, {"bass", "Bass"}, {"mid", "Mid"}, {"treb", "Treb"}, {"brightsw", "BrightSw"}};
    // The five controls of bvalcornNormal followed by the five effect controls of sablinReverb, in
    // the same order. One BVAlcorn and three MorvelReverb rows share it.
    const std::vector<std::pair<const char*, const char*>> bvalcornVibrato{
        {"volume", "Volume"}, {"bass", "Bass"}, {"mid", "Mid"}, {"treb", "Treb"}, {"brightsw", "BrightSw"},
        {"reverb", "Reverb"}, {"reverbmute", "ReverbMute"}, {"speed", "Speed"}, {"intensity", "Intensity"},
        {"tremolomute", "TremoloMute"}};
    // The ACD_DorrickTVKV row doesn't use this list: it has bias and sag and no master volume, so
    // it is written out in its own row.
    const std::vector<std::pair<const char*, const char*>> bvDorrickTV{
        {"gain", "Gain"}, {"bass", "Bass"}, {"mid", "Mid"}, {"treb", "Treb"}, {"mastervolume", "MasterVolume"},
        {"deep", "Deep"}, {"bright", "Bright"}};
    // Twelve controls, master volume first. "drive" is also the tail of "overdrive", so ids have
    // to be compared whole.
    const std::vector<std::pair<const char*, const char*>> bvDrovinV3{
        {"mastervolume", "MasterVolume"}, {"gain", "Gain"}, {"bass", "Bass"}, {"midlo", "MidLo"}, {"midhi", "MidHi"},
        {"treb", "Treb"}, {"bright", "Bright"}, {"contour", "Contour"}, {"vintage", "Vintage"},
        {"overdrive", "Overdrive"}, {"drive", "Drive"}, {"level", "Level"}};
    // A list with a single pair. Code that walks the table can't rely on a minimum number of
    // controls or on a gain or tone control being present.
    const std::vector<std::pair<const char*, const char*>> bvWrennet57{
        {"volume", "Volume"}};
    // Two separate input volumes and one tone; neither "Volume" nor "Gain" appears as a label of
    // its own.
    const std::vector<std::pair<const char*, const char*>> corlanSablin{
        {"tone", "Tone"}, {"instvolume", "InstVolume"}, {"micvolume", "MicVolume"}};
    // The label is "Midfreq" with a small f, so the setter name it stands for is setMidfreq. Only
    // the ACD_DrovinV2KV row uses this list.
    const std::vector<std::pair<const char*, const char*>> drovinV2{
        {"gain", "Gain"}, {"bass", "Bass"}, {"mid", "Mid"}, {"midfreq", "Midfreq"}, {"treb", "Treb"},
        {"bias", "Bias"}, {"scoop", "Scoop"}, {"punch", "Punch"}, {"blend", "Blend"}};
    // Follows the first eight places of bvDrovinV3, except that the fourth is "Mid" here and
    // "MidLo" there.
    const std::vector<std::pair<const char*, const char*>> drovinV3Lite{
        {"mastervolume", "MasterVolume"}, {"gain", "Gain"}, {"bass", "Bass"}, {"mid", "Mid"}, {"midhi", "MidHi"},
        {"treb", "Treb"}, {"bright", "Bright"}, {"contour", "Contour"}};
    // Six controls like wrennet, but with "Fat" and without "Bias", so the two lists can't stand
    // in for each other despite their equal length.
    const std::vector<std::pair<const char*, const char*>> halvard{
        {"gain", "Gain"}, {"bass", "Bass"}, {"mid", "Mid"}, {"treb", "Treb"}, {"sag", "Sag"}, {"fat", "Fat"}};
    // Has speed and intensity but no mute for them, unlike the reverb lists, which pair these two
    // with "TremoloMute".
    const std::vector<std::pair<const char*, const char*>> kelderan7W3{
        {"volume", "Volume"}, {"tone", "Tone"}, {"speed", "Speed"}, {"intensity", "Intensity"}};
    // sablinReverb with "Bias" inserted after "Treb", which makes nine controls. The
    // KelderanReverb NoFx rows use ampOnly, which has no bias.
    const std::vector<std::pair<const char*, const char*>> kelderanReverb{
        {"volume", "Volume"}, {"bass", "Bass"}, {"treb", "Treb"}, {"bias", "Bias"}, {"reverb", "Reverb"},
        {"reverbmute", "ReverbMute"}, {"speed", "Speed"}, {"intensity", "Intensity"}, {"tremolomute", "TremoloMute"}};
    // The ACD_Tolliver57RW row has these same seven controls but puts the presence before bias and
    // sag, and so keeps its own inline list.
    const std::vector<std::pair<const char*, const char*>> morvel57{
        {"gain", "Gain"}, {"bass", "Bass"}, {"mid", "Mid"}, {"treb", "Treb"}, {"bias", "Bias"}, {"sag", "Sag"},
        {"presence", "Presence"}};
    // Ten controls for the plain and CabIR rows; the KV row differs and takes the list that
    // follows.
    const std::vector<std::pair<const char*, const char*>> ochrel{
        {"gain", "Gain"}, {"bass", "Bass"}, {"mid", "Mid"}, {"midfreq", "Midfreq"}, {"treb", "Treb"},
        {"auralenhancer", "AuralEnhancer"}, {"transparency", "Transparency"}, {"turbo", "Turbo"},
        {"compression", "Compression"}, {"mastervolume", "MasterVolume"}};
    // Compared with ochrel, "Compression" and "MasterVolume" are gone and "Bias" is added after
    // "Treb", so nine controls remain.
    const std::vector<std::pair<const char*, const char*>> ochrelKV{
        {"gain", "Gain"}, {"bass", "Bass"}, {"mid", "Mid"}, {"midfreq", "Midfreq"}, {"treb", "Treb"},
        {"bias", "Bias"}, {"auralenhancer", "AuralEnhancer"}, {"transparency", "Transparency"}, {"turbo", "Turbo"}};
    // The seven controls of or120 plus a second gain at the end. "Gain" is the start of "Gain2",
    // so a prefix match would take one for the other.
    const std::vector<std::pair<const char*, const char*>> quenby{
        {"gain", "Gain"}, {"bass", "Bass"}, {"mid", "Mid"}, {"treb", "Treb"}, {"bias", "Bias"}, {"sag", "Sag"},
        {"mastervolume", "MasterVolume"}, {"gain2", "Gain2"}};
    // The volume sits second, right after the gain, and the last control is "Depth", not the
    // "Deep" of several other lists.
    const std::vector<std::pair<const char*, const char*>> slo100{
        {"gain", "Gain"}, {"volume", "Volume"}, {"bass", "Bass"}, {"mid", "Mid"}, {"treb", "Treb"},
        {"presence", "Presence"}, {"depth", "Depth"}};
    // The four controls of linearGain with "Midfreq" inserted before "Treb"; the StudioPreamp
    // rows, without Tube in the id, use linearGain itself.
    const std::vector<std::pair<const char*, const char*>> studioTubePreamp{
        {"gain", "Gain"}, {"bass", "Bass"}, {"mid", "Mid"}, {"midfreq", "Midfreq"}, {"treb", "Treb"}};
    // The label here is "MidFreq" with a capital F, while the other lists that have this id write
    // "Midfreq". Making them uniform would make an exact lookup of the setter name miss on one
    // side.
    const std::vector<std::pair<const char*, const char*>> superDorrick{
        {"gain", "Gain"}, {"blend", "Blend"}, {"mastervolume", "MasterVolume"}, {"bass", "Bass"}, {"mid", "Mid"},
        {"midfreq", "MidFreq"}, {"treb", "Treb"}, {"deep", "Deep"}, {"brightsw", "BrightSw"}};
    // superDorrick without "Blend" and "MidFreq", and with the master volume ahead of the gain.
    // The KVVintageACD row uses it too.
    const std::vector<std::pair<const char*, const char*>> superDorrickVintage{
        {"mastervolume", "MasterVolume"}, {"gain", "Gain"}, {"bass", "Bass"}, {"mid", "Mid"}, {"treb", "Treb"},
        {"deep", "Deep"}, {"brightsw", "BrightSw"}};
    // "MidFreqLowMidHi" is one control with one setter, not several. The volume is spelled in full
    // here, unlike in the KV list below.
    const std::vector<std::pair<const char*, const char*>> svtBlueLine{
        {"volume", "Volume"}, {"bass", "Bass"}, {"mid", "Mid"}, {"treb", "Treb"}, {"ultralo", "UltraLo"},
        {"ultrahi", "UltraHi"}, {"midfreqlowmidhi", "MidFreqLowMidHi"}};
    // Differs from svtBlueLine only in its first pair, "vol" and "Vol". Both id and label are
    // shortened, so looking up "volume" for the KV unit finds nothing.
    const std::vector<std::pair<const char*, const char*>> svtBlueLineKV{
        {"vol", "Vol"}, {"bass", "Bass"}, {"mid", "Mid"}, {"treb", "Treb"}, {"ultralo", "UltraLo"},
        {"ultrahi", "UltraHi"}, {"midfreqlowmidhi", "MidFreqLowMidHi"}};
    // The same seven controls as jubilee, with the last two swapped: master volume before sag.
    const std::vector<std::pair<const char*, const char*>> uberschall{
        {"gain", "Gain"}, {"bass", "Bass"}, {"mid", "Mid"}, {"treb", "Treb"}, {"presence", "Presence"},
        {"mastervolume", "MasterVolume"}, {"sag", "Sag"}};
    // The rows follow no sorted order, so finding a unit takes a scan or a map built from them; a
    // binary search would miss rows. Nothing here rejects a second row for the same id or a label
    // that has no setter, so a wrong entry still compiles. Controls that fit no shared list are
    // written inline in their row.
    return {
        {"ACD_AC30Brilliant", {{"volume", "Volume"}, {"treble", "Treble"}, {"bass", "Bass"}, {"cut", "Cut"}}},
        {"ACD_AC30NormalKV", {{"volume", "Volume"}, {"cut", "Cut"}}},
        {"ACD_Ac30Tb", ac30tb},
        {"ACD_Ac30TbKV", ac30tb},
        {"ACD_Ac30TbRW", ac30tb},
        {"ACD_Lirrow", lirrow},
        {"ACD_LirrowRW", lirrow},
        {"ACD_AcousticSim", acousticSim},
        {"ACD_AcousticSimKV", acousticSim},
        {"ACD_Ampeg66B15CabIR", b15},
        {"ACD_Ampeg66B15KVACD",
         {{"gain", "Gain"}, {"bass", "Bass"}, {"mid", "Mid"}, {"treb", "Treb"}, {"inputjack", "InputJack"}}},
        {"ACD_Tolliver57RW",
         {{"gain", "Gain"}, {"bass", "Bass"}, {"mid", "Mid"}, {"treb", "Treb"}, {"presence", "Presence"},
          {"bias", "Bias"}, {"sag", "Sag"}}},
        {"ACD_BE100CabIR", be100},
        {"ACD_BE100RW", be100},
        {"ACD_Dorrick59", dorrick59},
        {"ACD_Dorrick59RW", dorrick59},
        {"ACD_DorrickTVKV",
         {{"gain", "Gain"}, {"bass", "Bass"}, {"mid", "Mid"}, {"treb", "Treb"}, {"deep", "Deep"},
          {"bright", "Bright"}, {"bias", "Bias"}, {"sag", "Sag"}}},
        {"ACD_Grindel15", grindel},
        {"ACD_Grindel15MedCabIR", grindel},
        {"ACD_Grindel15HighRW", grindel},
        {"ACD_Grindel15KV", grindel},
        {"ACD_HarwickDrive", harwick},
        {"ACD_HarwickDriveCabIR", harwick},
        {"ACD_Wrennet57", wrennet},
        {"ACD_Wrennet57KV", wrennet},
        {"ACD_Wrennet57RW", wrennet},
        {"ACD_SeprenSablin61RW",
         {{"gain", "Gain"}, {"tone", "Tone"}, {"bass", "Bass"}, {"mid", "Mid"}, {"treb", "Treb"},
          {"brightsw", "BrightSw"}, {"bias", "Bias"}, {"sag", "Sag"}}},
        {"ACD_PellumIV", pellum},
        {"ACD_PellumIVCabIR", pellum},
        {"ACD_PellumIVKV", pellum},
        {"ACD_PellumIVRW", pellum},
        {"ACD_PellumIVZUV", zuv},
        {"ACD_PellumIVZUVCabIR", zuv},
        {"ACD_DiezelVh4Ch3", diezel},
        {"ACD_DiezelVh4Ch3CabIR", diezel},
        {"ACD_Sablin57", wrennet},
        {"ACD_Sablin57KV", wrennet},
        {"ACD_Sablin57RW", wrennet},
        {"ACD_Sablin65", wrennet},
        {"ACD_Sablin65KV", wrennet},
        {"ACD_Sablin65RW", wrennet},
        {"ACD_DR103", dr103},
        {"ACD_DR103KV", dr103},
        {"ACD_DR103RW", dr103},
        {"ACD_SablinReverb65VibratoCabIRConvRvb", sablinReverb},
        {"ACD_SablinReverb65IvrelVibratoCabIRConvRvb", sablinReverb},
        {"ACD_SablinReverb68CustomCabIRConvRvb", sablinReverb},
        {"ACD_SablinReverb65NoFx", noFx},
        {"ACD_SablinReverb65NoFxCabIR", noFx},
        {"ACD_SablinReverb65NoFxKV", noFx},
        {"ACD_SablinReverb65IvrelVibratoNoFx", ampOnly},
        {"ACD_SablinReverb65IvrelVibratoNoFxCabIR", ampOnly},
        {"ACD_SablinReverb68CustomNoFx", ampOnly},
        {"ACD_SablinReverb68CustomNoFxCabIR", ampOnly},
        {"ACD_SablinReverb65Normal", ampOnly},
        {"ACD_SablinReverb65NormalCabIR", ampOnly},
        {"ACD_Ga15RvtRW",
         {{"gain", "Gain"}, {"bass", "Bass"}, {"mid", "Mid"}, {"treb", "Treb"}, {"reverblevel", "ReverbLevel"},
          {"bias", "Bias"}, {"sag", "Sag"}, {"reverbchannelonly", "ReverbChannelOnly"}}},
        {"ACD_Kdz100SBlue", kdz100s},
        {"ACD_Kdz100SBlueCabIR", kdz100s},
        {"ACD_Kdz100SGreenKV", kdz100s},
        {"ACD_Kdz100SRed", kdz100s},
        {"ACD_Kdz100SRedKV", kdz100s},
        {"ACD_Kdz3", kdz3},
        {"ACD_Kdz3KV", kdz3},
        {"ACD_Kdz3RW", kdz3},
        {"ACD_Umbrin", umbrin},
        {"ACD_UmbrinKV", umbrin},
        {"ACD_UmbrinRW", umbrin},
        {"ACD_DualRectifier", dualRectifier},
        {"ACD_DualRectifierCabIR", dualRectifier},
        {"ACD_DualPeregalBassKV", umbrin},
        {"ACD_CorvintAmp6L6Blue", corvint},
        {"ACD_CorvintAmp6L6GreenHalfCabIR", corvint},
        {"ACD_CorvintAmp6L6RedCabIR", corvint},
        {"ACD_CorvintAmp6L6BlueHalf", corvint},
        {"ACD_GK800RB", gk800rb},
        {"ACD_GK800RBCabIR", gk800rb},
        {"ACD_GK800RBKV",
         {{"gain", "Gain"}, {"bass", "Bass"}, {"mid", "Mid"}, {"midfreq", "Midfreq"}, {"treb", "Treb"},
          {"bias", "Bias"}, {"boost", "Boost"}, {"locut", "LoCut"}, {"midcontour", "MidContour"},
          {"hiboost", "HiBoost"}}},
        {"ACD_HiwattDR103CanMod", hiwatt},
        {"ACD_HiwattDR103CanModCabIR", hiwatt},
        {"ACD_JC120", jc120},
        {"ACD_JC120CabIR", jc120},
        {"ACD_JC120KV", jc120},
        {"ACD_JC120RW", jc120},
        {"ACD_Jcm800", jcm800},
        {"ACD_Jcm800KV", jcm800},
        {"ACD_Jcm800RW", jcm800},
        {"ACD_JCM800BVS", jcm800bvs},
        {"ACD_JCM800BVSCabIR", jcm800bvs},
        {"ACD_JCM800BVSKV", jcm800bvs},
        {"ACD_JTM45Head", jtm45Head},
        {"ACD_JTM45HeadCabIR", jtm45Head},
        {"ACD_JTM45TremCombo", jtm45Trem},
        {"ACD_JTM45TremComboCabIR", jtm45Trem},
        {"ACD_Jubilee", jubilee},
        {"ACD_JubileeRW", jubilee},
        {"ACD_JubileeClip", jubileeClip},
        {"ACD_JubileeClipKV", jubileeClip},
        {"ACD_JubileeLeadCabIR", jubileeLead},
        {"ACD_JubileeLeadRW", jubileeLead},
        {"ACD_LinearGain", linearGain},
        {"ACD_LinearGainKV", linearGain},
        {"ACD_LinearGainRW", linearGain},
        {"ACD_MarkIICClassA", markIICA},
        {"ACD_MarkIICClassACabIR", markIICA},
        {"ACD_MarkIICClassAKV", markIICA},
        {"ACD_MarkIICClassARW", markIICA},
        {"ACD_MarkIICClassAB", markIICAB},
        {"ACD_MarkIICClassABCabIR", markIICAB},
        {"ACD_MarkIICClassABKV", markIICAB},
        {"ACD_MarkIICClassABRW", markIICAB},
        {"ACD_MarshallPlexi", plexi},
        {"ACD_MarshallPlexiCabIR", plexi},
        {"ACD_MarshallPlexiKV", plexi},
        {"ACD_MonsterLite",
         {{"gain", "Gain"}, {"bass", "Bass"}, {"mid", "Mid"}, {"midfreq", "Midfreq"}, {"treb", "Treb"},
          {"bias", "Bias"}, {"sag", "Sag"}, {"blend", "Blend"}}},
        {"ACD_Or120", or120},
        {"ACD_Or120KV", or120},
        {"ACD_Or120RW", or120},
        {"ACD_OrangeRockerverb50MKIII", rockerverb},
        {"ACD_OrangeRockerverb50MKIIICabIR", rockerverb},
        {"ACD_Plexi87", plexi87},
        {"ACD_Plexi87KV", plexi87},
        {"ACD_Plexi87RW", plexi87},
        {"ACD_AC30BrilliantCabIR", ac30Brilliant},
        {"ACD_AC30BrilliantKV", ac30Brilliant},
        {"ACD_AC30Normal", ac30Normal},
        {"ACD_AC30NormalCabIR", ac30Normal},
        {"ACD_LirrowKV", lirrow},
        {"ACD_AcousticSimRW", acousticSim},
        {"ACD_AlcornRW", alcorn},
        {"ACD_Ampeg66B15", b15},
        {"ACD_BE100", be100},
        {"ACD_BE100KV", be100},
        // The BV59Dorrick and BVCust59Dorrick have the JTM45 head's six controls.
        {"ACD_BV59Dorrick", jtm45Head},
        {"ACD_BV59DorrickCabIR", jtm45Head},
        {"ACD_BVAlcornNoFx", bvalcornNoFx},
        {"ACD_BVAlcornNoFxCabIR", bvalcornNoFx},
        {"ACD_BVAlcornNoFxKV", bvalcornNoFx},
        {"ACD_BVAlcornNormal", bvalcornNormal},
        {"ACD_BVAlcornNormalCabIR", bvalcornNormal},
        {"ACD_BVAlcornVibratoCabIRConRvb", bvalcornVibrato},
        {"ACD_BVCust59Dorrick", jtm45Head},
        {"ACD_BVCust59DorrickCabIR", jtm45Head},
        {"ACD_BVDorrickTV", bvDorrickTV},
        {"ACD_BVDorrickTVCabIR", bvDorrickTV},
        {"ACD_BVDrovinV3", bvDrovinV3},
        {"ACD_BVDrovinV3CabIR", bvDrovinV3},
        {"ACD_BVWrennet57", bvWrennet57},
        {"ACD_BVWrennet57CabIR", bvWrennet57},
        {"ACD_CorlanSablin", corlanSablin},
        {"ACD_CorlanSablinCabIR", corlanSablin},
        {"ACD_CorvintAmp6L6BlueCabIR", corvint},
        {"ACD_CorvintAmp6L6BlueHalfCabIR", corvint},
        {"ACD_CorvintAmp6L6Green", corvint},
        {"ACD_CorvintAmp6L6GreenCabIR", corvint},
        {"ACD_CorvintAmp6L6GreenHalf", corvint},
        {"ACD_CorvintAmp6L6Red", corvint},
        {"ACD_CorvintAmp6L6RedHalf", corvint},
        {"ACD_CorvintAmp6L6RedHalfCabIR", corvint},
        // The Dorrick59's eight controls are the Plexi87's.
        {"ACD_Dorrick59KV", plexi87},
        {"ACD_DrovinV2KV", drovinV2},
        {"ACD_DrovinV3Lite", drovinV3Lite},
        {"ACD_Grindel15CabIR", grindel},
        {"ACD_Grindel15RW", grindel},
        {"ACD_Grindel15Med", grindel},
        {"ACD_Grindel15MedKV", grindel},
        {"ACD_Grindel15MedRW", grindel},
        {"ACD_Grindel15High", grindel},
        {"ACD_Grindel15HighCabIR", grindel},
        {"ACD_Grindel15HighKV", grindel},
        {"ACD_Halvard", halvard},
        {"ACD_HalvardCabIR", halvard},
        {"ACD_HalvardKV", halvard},
        {"ACD_HalvardRW", halvard},
        {"ACD_JubileeCabIR", jubilee},
        {"ACD_JubileeKV", jubilee},
        {"ACD_JubileeClipCabIR", jubileeClip},
        {"ACD_JubileeClipRW", jubileeClip},
        {"ACD_JubileeLead", jubileeLead},
        {"ACD_JubileeLeadKV", jubileeLead},
        {"ACD_Kdz100SBlueKV", kdz100s},
        {"ACD_Kdz100SGreen", kdz100s},
        {"ACD_Kdz100SGreenCabIR", kdz100s},
        {"ACD_Kdz100SRedCabIR", kdz100s},
        // The Kelderan65 and the Silvertone have the Wrennet57's six controls.
        {"ACD_Kelderan65", wrennet},
        {"ACD_Kelderan65KV", wrennet},
        {"ACD_Kelderan65RW", wrennet},
        {"ACD_Kelderan7W3", kelderan7W3},
        {"ACD_Kelderan7W3CabIR", kelderan7W3},
        {"ACD_KelderanReverb65CabIRConvRvb", kelderanReverb},
        // The KelderanReverb no-effects units have the Sablin Reverb amp-only units' three controls.
        {"ACD_KelderanReverb65NoFx", ampOnly},
        {"ACD_KelderanReverb65NoFxCabIR", ampOnly},
        {"ACD_KelderanReverb68CabIRConvRvb", kelderanReverb},
        {"ACD_KelderanReverb68NoFx", ampOnly},
        {"ACD_KelderanReverb68NoFxCabIR", ampOnly},
        {"ACD_Morvel57", morvel57},
        {"ACD_Morvel57KV", morvel57},
        {"ACD_Morvel57RW", morvel57},
        // The Morvel65 and the Peregal RW have the Umbrin's seven controls.
        {"ACD_Morvel65", umbrin},
        {"ACD_Morvel65KV", umbrin},
        {"ACD_Morvel65RW", umbrin},
        {"ACD_MorvelReverb65NoFx", bvalcornNoFx},
        {"ACD_MorvelReverb65NoFxCabIR", bvalcornNoFx},
        {"ACD_MorvelReverb65NoFxKV", bvalcornNoFx},
        {"ACD_MorvelReverb65IvrelNoFx", bvalcornNoFx},
        {"ACD_MorvelReverb65IvrelNoFxCabIR", bvalcornNoFx},
        {"ACD_MorvelReverbCustom15NoFxCabIR", bvalcornNoFx},
        {"ACD_MorvelReverb65Normal", bvalcornNormal},
        {"ACD_MorvelReverb65NormalCabIR", bvalcornNormal},
        {"ACD_MorvelReverb65VibratoCabIRConvRvb", bvalcornVibrato},
        {"ACD_MorvelReverb65IvrelVibratoCabIRConvRvb", bvalcornVibrato},
        {"ACD_MorvelReverbCustom15VibratoCabIRConvRvb", bvalcornVibrato},
        {"ACD_Ochrel", ochrel},
        {"ACD_OchrelCabIR", ochrel},
        {"ACD_OchrelKV", ochrelKV},
        {"ACD_PeregalRW", umbrin},
        {"ACD_Quenby", quenby},
        {"ACD_QuenbyKV", quenby},
        {"ACD_QuenbyRW", quenby},
        // The Rect2's eight controls are the Jcm800's.
        {"ACD_Rect2", jcm800},
        {"ACD_Rect2KV", jcm800},
        {"ACD_Rect2RW", jcm800},
        {"ACD_Silvertone", wrennet},
        {"ACD_SilvertoneKV", wrennet},
        {"ACD_SilvertoneRW", wrennet},
        {"ACD_SLO100", slo100},
        {"ACD_SLO100CabIR", slo100},
        // The StudioPreamp has the LinearGain's four controls.
        {"ACD_StudioPreamp", linearGain},
        {"ACD_StudioPreampKV", linearGain},
        {"ACD_StudioTubePreamp", studioTubePreamp},
        {"ACD_StudioTubePreampKV", studioTubePreamp},
        {"ACD_StudioTubePreampRW", studioTubePreamp},
        {"ACD_SuperDorrick", superDorrick},
        {"ACD_SuperDorrickCabIR", superDorrick},
        {"ACD_SuperDorrickKVVintageACD", superDorrickVintage},
        {"ACD_SuperDorrickVintage", superDorrickVintage},
        {"ACD_SuperDorrickVintageCabIR", superDorrickVintage},
        {"ACD_SVTBlueLine", svtBlueLine},
        {"ACD_SVTBlueLineCabIR", svtBlueLine},
        {"ACD_SVTBlueLineKV", svtBlueLineKV},
        {"ACD_Uberschall", uberschall},
        {"ACD_UberschallCabIR", uberschall},
        {"ACD_UberschallKV", uberschall},
        {"ACD_UberschallRW", uberschall},
    };
}

} // namespace ampcontrollabels

// The way to read the table. The reference stays valid until static objects are destroyed at
// program exit, and callers can keep pointers into the rows because nothing changes them after
// they are built. Being inline, the function and its table are one and the same across all sources
// that include the header.
inline const std::vector<LabelledUnit>& labelledAmpUnits() {
    // Built on the first call only; later calls skip build(). The language makes this
    // initialisation safe when threads race to the first call, and if it throws, for example when
    // memory runs out, the next call tries again.
    static const std::vector<LabelledUnit> units = ampcontrollabels::build();
    // Handed out by reference, so bind it to a reference: storing the result in a plain auto
    // variable copies every row and label list.
    return units;
}
