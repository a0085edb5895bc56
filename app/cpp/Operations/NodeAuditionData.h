#pragma once

// The value types of the node operations that cross from the user-interface models.

#include <string>

#include <QMetaType>
#include <QString>

// A request to preview a model in a place of the chain, built by the signal-chain model.
struct NodeAuditionData {
    // Empty in requests; the node operations keep a replaced block's JSON text here.
    std::string nodeJson;
    // A GroupType::Type: 0 (guitar) selects a guitar group, any other value a microphone group.
    int groupType = 0;
    unsigned int groupIndex = 0;
    // The place within the group.
    unsigned int nodeIndex = 0;
    // The model to preview.
    std::string velmarId;
    // Display name; for a user impulse response the file's name.
    QString name;
    int irIndex = 0;
    // A block-preset index; negative for none.
    int blockIndex = -1;
    // Insert a new block rather than replace the one at the place.
    bool addMode = false;
};

// The impulse-response selection that travels with a user-IR node moved into another group.
struct NodeDataIR {
    QString name;
    int irIndex = 0;
};

Q_DECLARE_METATYPE(NodeAuditionData)
Q_DECLARE_METATYPE(NodeDataIR)
