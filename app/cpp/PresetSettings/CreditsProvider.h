#pragma once

#include <QObject>
#include <QString>

#include "Core/Singleton.h"

// The text of the credits page: the copyright notice and licence of each library the program
// ships with, from one table (CreditsProvider.cpp). One process-wide instance, created on first
// use from any thread; the screens read it as a singleton. The page carries these notices rather
// than a filler paragraph: a credits page of placeholder text would show the user nothing true,
// and the libraries' licences ask for their notices to ship with the program.
class CreditsProvider : public QObject, public Singleton<CreditsProvider> {
    Q_OBJECT
    Q_PROPERTY(QString credits READ credits CONSTANT)

public:
    QString credits() const { return credits_; }

private:
    friend class Singleton<CreditsProvider>;
    CreditsProvider();

    const QString credits_;
};
