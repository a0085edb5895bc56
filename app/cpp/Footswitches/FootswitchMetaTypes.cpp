/*
 * Makes the footswitch types known to Qt's meta-type system by name, so that they can be carried
 * in QVariants and through queued signals.
 */
#include "FootswitchFunctions/AbstractFootswitchFunction.h"

#include <string>
#include <vector>

#include "FootswitchFunctions/FootswitchFunctionsList.h"
#include "FootswitchFunctions/FootswitchSceneFunction.h"

void registerFootswitchMetaTypes() {
    // The initialiser of a local static runs once, so each object that needs the types can call
    // this from its constructor at little cost.
    static const bool registered = [] {
        qRegisterMetaType<FootswitchColors::Rgb>("FootswitchColors::Rgb");
        qRegisterMetaType<SwitchTypes::ActivationMethod>("SwitchTypes::ActivationMethod");
        qRegisterMetaType<SwitchLink::Link>("SwitchLink::Link");
        qRegisterMetaType<LooperFunctionTypes::Type>("LooperFunctionTypes::Type");
        qRegisterMetaType<vlx::FootswitchFunction>("vlx::FootswitchFunction");
        qRegisterMetaType<AssignmentSlot>("AssignmentSlot");
        qRegisterMetaType<NodeId>("NodeId");
        qRegisterMetaType<std::vector<NodeId>>("std::vector<NodeId>");
        // Registered under the alias, since Qt looks up a signal's argument type by the name
        // written in its signature.
        qRegisterMetaType<std::string>("vlx::ParameterId");
        qRegisterMetaType<std::vector<vlx::OnLoadMidiMessageFunction>>(
            "std::vector<vlx::OnLoadMidiMessageFunction>");
        qRegisterMetaType<AbstractFootswitchFunction*>("AbstractFootswitchFunction*");
        qRegisterMetaType<FootswitchFunctionsList*>("FootswitchFunctionsList*");
        qRegisterMetaType<SceneMIDIList*>("SceneMIDIList*");
        return true;
    }();
    (void)registered;
}
