#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "dsp4-core/CddAcdTranslator/CddAcdData.h"
#include "dsp4-core/CddAcdTranslator/DisplayData.h"
#include "dsp4-core/CddAcdTranslator/SharedRecordMap.h"

// The control catalogue of one SDK core object: for every model id its control description
// (CddData: how the controls are shown) and its model descriptor (AcdData: the controls as the
// unit sees them), kept in two independent maps and paired only at lookup time by the equal
// model id; and the conversions of one control's value between wire value, display data and
// control data, built on those lookups.
//
// Threading: the worker thread (handlers, current-preset model) and the GUI thread (the preset
// interface's direct queries) read it while the worker may replace the user impulse-response
// model's pair. A reader-writer lock guards the maps: lookups take it shared and return copies,
// every store takes it exclusively. The conversions of the parameter road (getParameterDisplayValue,
// getParameterWireAndDisplayValue) run on the stored records under the shared lock, the others on
// their copies without holding it; no conversion takes a lock or calls anything that does.
// Model ids and control ids are compared as exact, case-sensitive texts.
class CddAcdTranslator {
public:
    using CddDataMap = std::map<std::string, CddData>;
    using AcdDataMap = std::map<std::string, AcdData>;

    // Reads every text of both lists (NUL-terminated JSON, strictly parsed) and keeps each record
    // under its model id, a later one replacing an earlier one. A text that does not read is
    // skipped with an Error record; this never throws for a bad document.
    CddAcdTranslator(const std::vector<const char*>& controlDescriptions,
                     const std::vector<const char*>& modelDescriptors);
    // Records already read, such as copies of a shared catalogue's maps.
    struct Records {
        CddDataMap controlDescriptions;
        AcdDataMap modelDescriptors;
    };
    explicit CddAcdTranslator(Records records);
    // Records shared read-only with other catalogues: nothing is copied; a record this catalogue
    // stores later (a pair added, the user impulse-response model prepared) is its own and hides
    // the shared one.
    struct SharedRecords {
        std::shared_ptr<const CddDataMap> controlDescriptions;
        std::shared_ptr<const AcdDataMap> modelDescriptors;
    };
    explicit CddAcdTranslator(SharedRecords records);
    ~CddAcdTranslator();

    CddAcdTranslator(const CddAcdTranslator&) = delete;
    CddAcdTranslator& operator=(const CddAcdTranslator&) = delete;

    // Filling. Both documents are read before either is stored; the JSON library's exception
    // reaches the caller and nothing is stored when either fails. Each record replaces the one
    // stored under its own id; nothing checks that the two ids agree.
    void addCddAcdPair(nlohmann::json controlDescription, nlohmann::json modelDescriptor);
    void addCddAcdPair(std::string controlDescription, std::string modelDescriptor);
    void addCddAcdText(std::string controlDescription, std::string modelDescriptor);
    // Turns the model's "file" control into a list without entries, ready for the names of the
    // user impulse responses. Never throws: a failure logs and leaves the catalogue unchanged.
    void loadUserIrCddAcd(const std::string& velmarId);

    // Copies taken under the lock: a reference would outlive it.
    CddDataMap getCddDataMap() const;
    AcdDataMap getAcdDataMap() const;
    // One model's record, copied under the lock; empty for an unknown model.
    std::optional<CddData> controlDescription(const std::string& velmarId) const;
    std::optional<AcdData> modelDescriptor(const std::string& velmarId) const;
    // Every record, to share with other catalogues (see SharedRecords); copies only what this
    // catalogue stored itself.
    SharedRecords shareRecords() const;

    // Lookups; each throws vlx::Exception for an unknown model or control.
    //
    // The UI element of the control (the last one with its id) and the model's first parameter
    // with that id; a control that the descriptor lacks gets a default parameter.
    ParameterPair findControl(const std::string& velmarId, const std::string& controlId) const;
    std::vector<UiElement> getUiElements(const std::string& velmarId) const;
    DisplayNames getDisplayNames(const std::string& velmarId) const;
    DisplayNames getControlDisplayNames(const std::string& velmarId, const std::string& controlId) const;
    std::vector<DisplayNames> getDisplayListItems(const std::string& velmarId, const std::string& controlId) const;
    std::vector<std::string> getCabIds(const std::string& velmarId, const std::string& controlId) const;
    DisplayRange getDisplayRange(const std::string& velmarId, const std::string& controlId) const;
    std::string getDisplayType(const std::string& velmarId, const std::string& controlId) const;
    // Empty, with an Error record, for an unknown model; never throws.
    std::string getGraphic(const std::string& velmarId) const;

    // Conversions of one control's value, by the control's display type. The display direction
    // answers data faults with fallbacks (entry 0, the "?" records); the wire direction throws
    // vlx::Exception instead, so no substitute value ever goes to the device. An unknown model,
    // control or display type throws vlx::Exception.
    vlx::DisplayDataVariant getParameterDisplayValue(const vlx::VelmarId& velmarId, const std::string& controlId,
                                                     vlx::WireValueVariant wireValue) const;
    // The display data's alternative chooses the conversion; a knob or slider position that is
    // NaN is taken as 0.
    vlx::WireValueVariant getParameterWireValue(const vlx::VelmarId& velmarId, const std::string& controlId,
                                                vlx::DisplayDataVariant displayData) const;
    // What a control change sends and shows: the wire value of the display data (as
    // getParameterWireValue) and the display value that wire value gives back (as
    // getParameterDisplayValue), from one quiet lookup of the control. Throws as
    // getParameterWireValue does; `displayValue` is empty when only the way back fails (a
    // display type without a conversion, a fault of the control data), so the caller can still
    // send the change and show a default.
    struct WireAndDisplayValue {
        vlx::WireValueVariant wireValue;
        std::optional<vlx::DisplayDataVariant> displayValue;
    };
    WireAndDisplayValue getParameterWireAndDisplayValue(const vlx::VelmarId& velmarId, const std::string& controlId,
                                                        vlx::DisplayDataVariant displayData) const;
    vlx::ControlDataVariant getParameterControlData(const vlx::VelmarId& velmarId, const std::string& controlId,
                                                    vlx::WireValueVariant wireValue) const;
    // The display data `steps` steps away from the control data's, held within the control's
    // range or list. An unknown model or control logs and gives the default knob display data.
    vlx::DisplayDataVariant stepParameterDisplayValue(const vlx::VelmarId& velmarId, const std::string& parameterId,
                                                      const vlx::ControlDataVariant& controlData, int steps) const;

    bool hasControlDescription(const std::string& velmarId) const;
    bool hasModelDescriptor(const std::string& velmarId) const;
    std::size_t controlDescriptionCount() const;
    std::size_t modelDescriptorCount() const;

private:
    // The stored records of one control; valid while the caller holds the lock.
    struct ControlRecords {
        const UiElement& uiElement;
        const AcdParameter& acdParameter;
    };

    // Callers hold the lock: exclusively for storePair, at least shared for the lookups. The
    // traced lookup writes a record per step of the search; the road of a control change uses
    // the quiet one, which writes none.
    void storePair(CddData controlDescription, AcdData modelDescriptor);
    ParameterPair findControlLocked(const std::string& velmarId, const std::string& controlId) const;
    ControlRecords lookupControlLocked(const std::string& velmarId, const std::string& controlId, bool traced) const;

    mutable std::shared_mutex mutex;
    SharedRecordMap<CddData> cddDataMap;
    SharedRecordMap<AcdData> acdDataMap;
};
