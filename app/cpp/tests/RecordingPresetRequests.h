/*
 * Turns each preset request into a line of text instead of acting on it. The overrides write their
 * name with the arguments in brackets, and add() appends the line to calls, which therefore holds
 * the requests in the order they were made. The spelling, commas and number formats are part of
 * what a test compares. Nothing is answered: a request for data, such as getNodeJson, just leaves
 * its line.
 */
#pragma once

// A PresetRequests that records each request as one line ("enableFxLoop2(0)", "insertNode(1,Amp,
// ACD_Ts808)"), for the operations adapters' tests.

#include <string>
#include <variant>
#include <vector>

#include "Operations/PresetRequests.h"

class RecordingPresetRequests : public PresetRequests {
public:
    // Grows until the test clears it. No lock guards it, so requests and reads belong on one
    // thread.
    std::vector<std::string> calls;

    // The display value's index and, for a switch or a list, its state or index.
    static std::string describe(const vlx::DisplayDataVariant& value) {
        // The number is the alternative's place in the variant, so reordering DisplayDataVariant
        // changes the text. If the list type stood at index 3, the name Room with index 2 would
        // give "v3:Room:2"; a switch that is on ends in ":1". Other kinds leave just "v" and the
        // number, so two knob positions read the same.
        std::string text = "v" + std::to_string(value.index());
        if (const auto* on = std::get_if<vlx::TwoPositionSwitchDisplayData>(&value)) {
            text += ":" + std::to_string(on->position);
        } else if (const auto* list = std::get_if<vlx::MultiDisplayData>(&value)) {
            text += ":" + list->displayValue.name32 + ":" + std::to_string(list->index);
        }
        return text;
    }

    void changeParameter(vlx::GroupId group, const vlx::NodeId& node, const vlx::ParameterId& parameterId,
                         vlx::DisplayDataVariant value) override {
        add("changeParameter(" + g(group) + "," + node + "," + parameterId + "," + describe(value) + ")");
    }
    // to_string takes the bool as an int, so the flag reads 1 or 0, not true or false.
    void setFxLoop1Bypass(bool on) override { add("setFxLoop1Bypass(" + std::to_string(on) + ")"); }
    void setFxLoop2Bypass(bool on) override { add("setFxLoop2Bypass(" + std::to_string(on) + ")"); }
    void enableFxLoop1(bool on) override { add("enableFxLoop1(" + std::to_string(on) + ")"); }
    void enableFxLoop2(bool on) override { add("enableFxLoop2(" + std::to_string(on) + ")"); }
    void insertNode(vlx::GroupId group, const vlx::NodeId& position, const vlx::VelmarId& modelId) override {
        add("insertNode(" + g(group) + "," + position + "," + modelId + ")");
    }
    // Keeps its own name in the line, so a test can tell it from a plain insertNode.
    void insertNodeAtBlockIndex(vlx::GroupId group, const vlx::NodeId& position, const vlx::VelmarId& modelId,
                                unsigned int blockIndex) override {
        add("insertNodeAtBlockIndex(" + g(group) + "," + position + "," + modelId + "," + std::to_string(blockIndex) +
            ")");
    }
    void replaceNode(vlx::GroupId group, const vlx::NodeId& node, const vlx::VelmarId& modelId) override {
        add("replaceNode(" + g(group) + "," + node + "," + modelId + ")");
    }
    void replaceNodeWithBlock(vlx::GroupId group, const vlx::NodeId& node, const vlx::VelmarId& modelId,
                              unsigned int blockIndex) override {
        add("replaceNodeWithBlock(" + g(group) + "," + node + "," + modelId + "," + std::to_string(blockIndex) + ")");
    }
    void removeNode(vlx::GroupId group, const vlx::NodeId& node) override {
        add("removeNode(" + g(group) + "," + node + ")");
    }
    void moveNode(vlx::GroupId source, vlx::GroupId destination, const vlx::NodeId& node,
                  const vlx::NodeId& position) override {
        add("moveNode(" + g(source) + "," + g(destination) + "," + node + "," + position + ")");
    }
    void getNodeJson(vlx::GroupId group, const vlx::NodeId& node) override {
        add("getNodeJson(" + g(group) + "," + node + ")");
    }
    // The JSON goes in as it is, commas and quotes included, so compare the line whole and do not
    // split it at commas.
    void undoReplaceNode(const std::string& json, vlx::GroupId group, const vlx::NodeId& node) override {
        add("undoReplaceNode(" + json + "," + g(group) + "," + node + ")");
    }
    void getCurrentSignalChain() override { add("getCurrentSignalChain()"); }
    void loadFactoryPreset(unsigned int slot) override { add("loadFactoryPreset(" + std::to_string(slot) + ")"); }
    void loadUserPreset(unsigned int slot) override { add("loadUserPreset(" + std::to_string(slot) + ")"); }
    void loadFavoritePreset(unsigned int slot) override { add("loadFavoritePreset(" + std::to_string(slot) + ")"); }
    void loadCloudPreset(unsigned int slot) override { add("loadCloudPreset(" + std::to_string(slot) + ")"); }
    void loadSongPreset(unsigned int song, unsigned int songPreset, unsigned int preset) override {
        add("loadSongPreset(" + std::to_string(song) + "," + std::to_string(songPreset) + "," +
            std::to_string(preset) + ")");
    }
    // Five numbers of the same type: the line keeps the argument order, so a swapped pair shows up
    // when their values differ.
    void loadSetlistSongPreset(unsigned int setlist, unsigned int setlistSong, unsigned int song,
                               unsigned int songPreset, unsigned int preset) override {
        add("loadSetlistSongPreset(" + std::to_string(setlist) + "," + std::to_string(setlistSong) + "," +
            std::to_string(song) + "," + std::to_string(songPreset) + "," + std::to_string(preset) + ")");
    }
    void loadCloudPresetDetached(const std::string& text) override { add("loadCloudPresetDetached(" + text + ")"); }

private:
    // Groups appear as integers, so renumbering GroupId changes the recorded lines.
    static std::string g(vlx::GroupId group) { return std::to_string(static_cast<int>(group)); }
    void add(std::string call) { calls.push_back(std::move(call)); }
};
