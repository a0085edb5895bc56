#pragma once

#include <variant>

#include <QMetaType>

// An unset parameter value travels in a QVariant as "std::monostate". Qt allows one declaration
// per type in a program: every user includes this header.
Q_DECLARE_METATYPE(std::monostate)
