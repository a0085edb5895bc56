/*
 * Builds the eight settings pages, seven of them on the shared settings manager, and marks each as
 * owned by C++, because they are members that the QML engine must not delete.
 */
#include "SettingsPages/GlobalSettingsUiModel.h"

#include <QQmlEngine>

GlobalSettingsUiModel::GlobalSettingsUiModel(SettingsManager* settings)
    : QObject(nullptr), bluetooth_(settings), userPreferences_(settings), footswitch_(settings), inputOutput_(settings),
      globalEq_(settings), outputMixer_(settings), tuner_(settings), wifi_() {
    for (QObject* page : std::initializer_list<QObject*>{&bluetooth_, &userPreferences_, &globalEq_, &footswitch_,
                                                         &inputOutput_, &outputMixer_, &tuner_, &wifi_}) {
        QQmlEngine::setObjectOwnership(page, QQmlEngine::CppOwnership);
    }
}
