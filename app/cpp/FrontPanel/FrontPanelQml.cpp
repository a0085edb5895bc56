/*
 * Registers the front-panel and parameter classes with Qt's meta-type system and with QML, one
 * module per function. Types that QML code may instantiate go through creatable, the others
 * through uncreatable. Enumerations and pointers that travel in signals, properties or variants
 * are also registered under their written names.
 */
#include "FrontPanel/FrontPanelQml.h"

#include <QQmlEngine>

#include "Core/QmlRegistrar.h"
#include "FrontPanel/ParameterControlFrontPanelItem.h"
#include "FrontPanel/ParametersPageFrontPanelModel.h"
#include "Parameters/ParametersModel.h"
#include "Parameters/ParametricEq.h"

void registerFrontPanelQmlTypes() {
    // A function-local static is initialised once, even with concurrent callers, so the lambda
    // runs on the first call and later calls skip it. The returned true only gives the static a
    // value.
    static const bool registered = [] {
        const char* module = "Velmar.FrontPanel";
        // The class-qualified text matters: Qt looks a type up by its exact name, so the bare
        // enumeration name would not find this entry.
        qRegisterMetaType<AbstractFrontPanelItem::Identifier>("AbstractFrontPanelItem::Identifier");
        qRegisterMetaType<AbstractFrontPanelItem::Formats>("AbstractFrontPanelItem::Formats");
        qRegisterMetaType<AbstractFrontPanelItem::Colors>("AbstractFrontPanelItem::Colors");
        qRegisterMetaType<AbstractRegularParameter*>("AbstractRegularParameter*");
        qmlreg::creatable<AbstractFrontPanelItem>(module, "AbstractFrontPanelItem");
        qmlreg::creatable<FrontPanelItem>(module, "FrontPanelItem");
        qmlreg::creatable<ParametersPageFrontPanelModel>(module, "ParametersPageFrontPanelModel");
        qmlreg::creatable<ParameterControlFrontPanelItem>(module, "ParameterControlFrontPanelItem");
        // QML cannot create the panel but must know its type, since the items have a property of
        // type FrontPanel*.
        qmlreg::uncreatable<FrontPanel>(module, "FrontPanel");
        return true;
    }();
    (void)registered;
}

void registerParameterQmlTypes() {
    static const bool registered = [] {
        const char* module = "Velmar.Parameters";
        qmlreg::uncreatable<ParametersModel>(module, "ParametersModel");
        qmlreg::uncreatable<SplitMixParametersModel>(module, "SplitMixParametersModel");
        qmlreg::uncreatable<ParametersLayout>(module, "ParametersLayout");
        qmlreg::uncreatable<ParameterLabel>(module, "ParameterLabel");
        qmlreg::uncreatable<AbstractParameter>(module, "AbstractParameter");
        qmlreg::uncreatable<AbstractRegularParameter>(module, "AbstractRegularParameter");
        qmlreg::uncreatable<BypassParameter>(module, "BypassParameter");
        qmlreg::uncreatable<ContinuousParameter>(module, "ContinuousParameter");
        qmlreg::uncreatable<KnobParameter>(module, "KnobParameter");
        qmlreg::uncreatable<MeterParameter>(module, "MeterParameter");
        qmlreg::uncreatable<MultiParameter>(module, "MultiParameter");
        qmlreg::uncreatable<SicParameter>(module, "SicParameter");
        qmlreg::uncreatable<SwitchParameter>(module, "SwitchParameter");
        qmlreg::uncreatable<SliderParameter>(module, "SliderParameter");
        qmlreg::uncreatable<CabinetParameter>(module, "CabinetParameter");
        // The equaliser band types are registered here as meta-types only and are not added to the
        // module.
        qRegisterMetaType<ParametricEqBandModel*>("ParametricEqBandModel*");
        qRegisterMetaType<ParametricEqBandModel::FilterType>("ParametricEqBandModel::FilterType");
        qRegisterMetaType<ParametricEqBandListModel::EqType>("ParametricEqBandListModel::EqType");
        return true;
    }();
    (void)registered;
}
