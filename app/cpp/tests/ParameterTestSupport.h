#pragma once

// Fakes for the parameter objects' tests: a translation source that maps a normalised position
// linearly onto a display range, and a builder of control descriptions.

#include <map>
#include <string>
#include <vector>

#include "Parameters/Translator.h"

#include "Parameters/ParameterContext.h"

// Continuous controls: the wire value of normalised position n is n, its display text the
// number min + n × (max − min) of the control's display range (0 to 1 by default). List
// controls: the wire value of index i is i and its display data names entry i of the list.
class FakeTranslation : public ValueTranslationSource {
public:
    struct Range {
        float min = 0.0f;
        float max = 1.0f;
    };
    std::map<std::string, Range> ranges;                     // by parameter id
    std::map<std::string, std::vector<std::string>> entries; // by parameter id
    mutable std::vector<vlx::WireValueVariant> displayRequests;

    vlx::WireValueVariant wireValueOf(const std::string&, const vlx::ParameterId&,
                                      const vlx::WireValueVariant& position) const override {
        return position;
    }
    vlx::DisplayDataVariant displayDataOf(const std::string&, const vlx::ParameterId& parameterId,
                                          const vlx::WireValueVariant& wireValue) const override {
        displayRequests.push_back(wireValue);
        if (const auto* index = std::get_if<int>(&wireValue)) {
            const auto list = entries.find(parameterId);
            if (list != entries.end() && *index >= 0 && *index < static_cast<int>(list->second.size())) {
                const std::string& text = list->second[static_cast<std::size_t>(*index)];
                return vlx::MultiDisplayData{DisplayNames{text, text.substr(0, 3)}, *index};
            }
            return vlx::MultiDisplayData{};
        }
        if (const auto* normalized = std::get_if<float>(&wireValue)) {
            const Range range = rangeOf(parameterId);
            const float display = range.min + *normalized * (range.max - range.min);
            return vlx::KnobDisplayData{DisplayNames{QString::number(display).toStdString(), ""}, *normalized, ""};
        }
        return vlx::KnobDisplayData{DisplayNames{"text", "text"}, 0.0f, ""};
    }
    float positionOfDisplayValue(const std::string&, const vlx::ParameterId& parameterId,
                                 float displayValue) const override {
        const Range range = rangeOf(parameterId);
        return (displayValue - range.min) / (range.max - range.min);
    }

private:
    Range rangeOf(const std::string& id) const {
        const auto it = ranges.find(id);
        return it == ranges.end() ? Range{} : it->second;
    }
};

inline vlx::KnobControlData knobDescription(float min, float max, float step, float normalized = 0.0f) {
    vlx::KnobControlData data;
    data.displayRange = DisplayRange{min, max, step};
    data.displayData = vlx::KnobDisplayData{DisplayNames{"start", "start"}, normalized, "dB"};
    data.displayNames = DisplayNames{"Gain", "GAIN"};
    return data;
}

inline std::vector<DisplayNames> listItems(const std::vector<std::string>& texts) {
    std::vector<DisplayNames> items;
    for (const std::string& text : texts) {
        items.push_back(DisplayNames{text, text});
    }
    return items;
}

inline vlx::MultiControlData multiDescription(const std::vector<std::string>& texts, int index = 0) {
    vlx::MultiControlData data;
    data.displayListItems = listItems(texts);
    const std::string shown = index >= 0 && index < static_cast<int>(texts.size()) ? texts[index] : "?";
    data.displayData = vlx::MultiDisplayData{DisplayNames{shown, shown}, index};
    data.displayNames = DisplayNames{"Type", "TYPE"};
    return data;
}
