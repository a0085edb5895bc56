#pragma once

#include <string>

#include <QMetaType>

// std::string crosses queued connections by name (SDK notifications, the user pool's results). Qt
// allows one declaration per type in a program: every user includes this header.
Q_DECLARE_METATYPE(std::string)
