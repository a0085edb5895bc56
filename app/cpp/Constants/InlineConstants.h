#pragma once

#include <set>
#include <string>

#include <QString>

// Texts and ids that many application sources share. Each is one object for the whole program,
// built during static initialisation before main runs. They are inline variables: every including
// file compiles an initialiser for each, and with this compiler's ABI each of those tests a guard,
// the first to run building the object and registering its destruction, so each is built once and
// destroyed once. A construction with no guard at all would need each object defined in one source
// file only, which an inline variable in a header is not.
//
// Not every shared object of the application is declared here. The user impulse-response model
// id (USER_IR_VELMAR_ID) is in Core/NodeId.h beside isUserIrNode, the restriction table
// (RESTRICTION_CHECKS) in SignalChain/NodeSelectionRestrictions.h, whose member checks it names,
// and the settings synchroniser (SETTINGS_SYNCHRONIZER) in Settings/SettingsSynchronizer.h with
// its class. Each of the three sits beside what it needs: the table and the synchroniser need
// their classes complete, and this header, included by most of the models, would otherwise pull
// the signal-chain and settings headers into all of them. Each is still one inline object.

// Shown in place of a block's or model's name when the name looked up for its model id is
// empty.
inline const QString PLACEHOLDER_NAME_TEXT = QStringLiteral("?");

// Shown in place of a control's display text when the display data received for it carries an
// empty text. A separate object from PLACEHOLDER_NAME_TEXT: each reader uses its own.
inline const QString PLACEHOLDER_VALUE_TEXT = QStringLiteral("?");

// Control ids of the cabinet blocks, compared byte for byte with incoming control ids: the
// blend between the two cabinets and the switch that enables the second one.
inline const std::string DUAL_CAB_BLEND_ID = "dualcabblend";
inline const std::string CAB_SIM_2_ENABLED_ID = "cabsim2enabled";

// Control id of the speaker-impedance-curve choice of the user impulse-response block, one object
// for the program like the two ids above. The id is described twice: as this shared object, read by
// the impulse-response panel, and as a file-local instance in each of the two sources that read it
// (sicParameterId in the parameters model's and the panel's sources). Where the two disagree on
// which object those readers compare with, the file-local instances hold, as the account of which
// file reads which of its instances gives them theirs; this object stays as the shared form.
inline const std::string SIC_PARAMETER_ID = "sicid";

// The keywords memorised by any KeywordMemorizer in this run: a keyword memorised through one
// item reads as memorised through every item. Only grows, is never stored, and is touched on
// the GUI thread only (no lock).
inline std::set<QString> MEMORIZED_KEYWORDS;

// The same objects under their second names: the upper-case names are the objects and the
// lower-case ones references to them, so each name reaches the one object, and a reader compares
// or copies the same text whichever name it uses.
inline const QString& unknownNodeName = PLACEHOLDER_NAME_TEXT;
inline const QString& unknownParameterName = PLACEHOLDER_VALUE_TEXT;
inline const std::string& dualCabBlendParameterId = DUAL_CAB_BLEND_ID;
inline const std::string& cabSim2EnabledParameterId = CAB_SIM_2_ENABLED_ID;
inline std::set<QString>& memorizedKeywords = MEMORIZED_KEYWORDS;
