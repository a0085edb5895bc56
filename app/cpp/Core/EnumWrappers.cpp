/*
 * Translates a Wi-Fi security value from the screens into a label or the SDK's number, giving each
 * unknown integer a defined result.
 */
#include "Core/EnumWrappers.h"

QString WifiSecurityQML::toDisplayString(WifiSecurityQML::SecurityType type) const {
    // No default branch: QML may hand over any integer, which falls through to Unsupported.
    switch (type) {
    case SecurityType::None:
        return QStringLiteral("None");
    case SecurityType::WEP:
        return QStringLiteral("WEP");
    case SecurityType::WPA_WPA2_PSK:
        return QStringLiteral("WPA/WPA2 PSK");
    case SecurityType::WPA_WPA2_EAP:
        return QStringLiteral("WPA/WPA2 EAP");
    case SecurityType::Unsupported:
        break;
    }
    return QStringLiteral("Unsupported");
}

vlx::WifiSecurity WifiSecurityQML::toSdkValue(WifiSecurityQML::SecurityType type) const {
    const auto number = static_cast<int>(type);
    // The range test relies on the four known keys being consecutive, 1 to 4; so 3 passes through
    // as 3, while 5 or -1 becomes 0.
    const bool known =
        number >= static_cast<int>(SecurityType::None) && number <= static_cast<int>(SecurityType::WPA_WPA2_EAP);
    return known ? static_cast<vlx::WifiSecurity>(number) : vlx::WifiSecurity{0};
}
