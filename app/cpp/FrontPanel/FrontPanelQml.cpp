#include "FrontPanel/FrontPanelQml.h"

#include <QQmlEngine>

#include "FrontPanel/ParameterControlFrontPanelItem.h"
#include "FrontPanel/ParametersPageFrontPanelModel.h"
#include "Parameters/ParametersModel.h"
#include "Parameters/ParametricEq.h"

void registerFrontPanelQmlTypes() {
    static const bool registered = [] {
        const char* module = "Velmar.FrontPanel";
        qRegisterMetaType<AbstractFrontPanelItem::Identifier>("AbstractFrontPanelItem::Identifier");
        qRegisterMetaType<AbstractFrontPanelItem::Formats>("AbstractFrontPanelItem::Formats");
        qRegisterMetaType<AbstractFrontPanelItem::Colors>("AbstractFrontPanelItem::Colors");
        qRegisterMetaType<AbstractRegularParameter*>("AbstractRegularParameter*");
        qmlRegisterType<AbstractFrontPanelItem>(module, 1, 0, "AbstractFrontPanelItem");
        qmlRegisterType<FrontPanelItem>(module, 1, 0, "FrontPanelItem");
        qmlRegisterType<ParametersPageFrontPanelModel>(module, 1, 0, "ParametersPageFrontPanelModel");
        qmlRegisterType<ParameterControlFrontPanelItem>(module, 1, 0, "ParameterControlFrontPanelItem");
        qmlRegisterUncreatableType<FrontPanel>(module, 1, 0, "FrontPanel", QString());
        return true;
    }();
    (void)registered;
}

void registerParameterQmlTypes() {
    static const bool registered = [] {
        const char* module = "Velmar.Parameters";
        qmlRegisterUncreatableType<AbstractParameter>(module, 1, 0, "AbstractParameter", QString());
        qmlRegisterUncreatableType<AbstractRegularParameter>(module, 1, 0, "AbstractRegularParameter", QString());
        qmlRegisterUncreatableType<ContinuousParameter>(module, 1, 0, "ContinuousParameter", QString());
        qmlRegisterUncreatableType<KnobParameter>(module, 1, 0, "KnobParameter", QString());
        qmlRegisterUncreatableType<SliderParameter>(module, 1, 0, "SliderParameter", QString());
        qmlRegisterUncreatableType<MeterParameter>(module, 1, 0, "MeterParameter", QString());
        qmlRegisterUncreatableType<MultiParameter>(module, 1, 0, "MultiParameter", QString());
        qmlRegisterUncreatableType<SicParameter>(module, 1, 0, "SicParameter", QString());
        qmlRegisterUncreatableType<SwitchParameter>(module, 1, 0, "SwitchParameter", QString());
        qmlRegisterUncreatableType<BypassParameter>(module, 1, 0, "BypassParameter", QString());
        qmlRegisterUncreatableType<CabinetParameter>(module, 1, 0, "CabinetParameter", QString());
        qmlRegisterUncreatableType<ParametersModel>(module, 1, 0, "ParametersModel", QString());
        qmlRegisterUncreatableType<SplitMixParametersModel>(module, 1, 0, "SplitMixParametersModel", QString());
        qmlRegisterUncreatableType<ParametersLayout>(module, 1, 0, "ParametersLayout", QString());
        qmlRegisterUncreatableType<ParameterLabel>(module, 1, 0, "ParameterLabel", QString());
        qRegisterMetaType<ParametricEqBandModel*>("ParametricEqBandModel*");
        qRegisterMetaType<ParametricEqBandModel::FilterType>("ParametricEqBandModel::FilterType");
        qRegisterMetaType<ParametricEqBandListModel::EqType>("ParametricEqBandListModel::EqType");
        return true;
    }();
    (void)registered;
}
