# Lays the fixture screens out as the program looks for them beside itself: qml/qml.rcc,
# assets.rcc, and an empty qml/qml_<area>_<common|desktop|mobile|hardware>.rcc for every screen
# area. Run with -DEMPTY=<empty rcc> -DQML=<qml rcc> -DOUT=<folder>.
set(areas DetailedView FrontPanelView LeftNavigationBar LowerRibbons Popups Settings SettingsComponents
          SharedComponents SignalPathView Singletones SignalPathTypes StompList UpperRibbons CloudPresets
          IRManager Setlists Songs)
file(MAKE_DIRECTORY ${OUT}/qml)
file(COPY_FILE ${QML} ${OUT}/qml/qml.rcc ONLY_IF_DIFFERENT)
file(COPY_FILE ${EMPTY} ${OUT}/assets.rcc ONLY_IF_DIFFERENT)
foreach(area IN LISTS areas)
  foreach(kind common desktop mobile hardware)
    file(COPY_FILE ${EMPTY} ${OUT}/qml/qml_${area}_${kind}.rcc ONLY_IF_DIFFERENT)
  endforeach()
endforeach()
