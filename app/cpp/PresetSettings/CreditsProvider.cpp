#include "PresetSettings/CreditsProvider.h"

#include <array>

namespace {

struct LibraryNotice {
    const char* library;
    const char* notice;
    const char* licence;
};

// Every third-party library linked into the program, as its copyright holders state it. Keep in
// step with the packages the build links (scripts/bootstrap.sh installs them).
constexpr std::array<LibraryNotice, 17> kLibraryNotices{{
    {"Qt 5", "Copyright (C) The Qt Company Ltd. and other contributors.", "GNU Lesser General Public License v3.0"},
    {"Protocol Buffers", "Copyright 2008 Google Inc. All rights reserved.", "BSD 3-Clause License"},
    {"HIDAPI", "Copyright (c) 2009-2013 Alan Ott, Signal 11 Software; 2010-2013 Ludovic Rousseau.",
     "BSD 3-Clause License (one of the licences HIDAPI is offered under)"},
    {"SQLite", "The author disclaims copyright to this source code.", "Public domain"},
    {"JSON for Modern C++", "Copyright (c) 2013-2022 Niels Lohmann.", "MIT License"},
    {"spdlog", "Copyright (c) 2014-2016 Gabi Melman.", "MIT License"},
    {"{fmt}", "Copyright (c) 2012 - present, Victor Zverovich and {fmt} contributors.",
     "MIT License (with the {fmt} exception for binary distribution)"},
    {"Botan", "Copyright (C) 1999-2022 The Botan Authors. All rights reserved.",
     "Simplified BSD License (BSD 2-Clause)"},
    {"LZ4", "Copyright (c) 2011-2020, Yann Collet. All rights reserved.", "BSD 2-Clause License"},
    {"Boost", "Copyright the Boost authors; see each library.", "Boost Software License, Version 1.0"},
    {"FFTW",
     "Copyright (c) 2003, 2007-14 Matteo Frigo; Copyright (c) 2003, 2007-14 Massachusetts Institute of "
     "Technology.",
     "GNU General Public License v2.0 or later"},
    {"libsndfile", "Copyright (C) 1999-2022 Erik de Castro Lopo and contributors.",
     "GNU Lesser General Public License v2.1 or later"},
    {"libsoxr", "Copyright (c) 2007-2013 Rob Sykes.", "GNU Lesser General Public License v2.1 or later"},
    {"libudev", "Copyright (C) 2008-2015 Kay Sievers, Lennart Poettering and the systemd contributors.",
     "GNU Lesser General Public License v2.1 or later"},
    {"QtKeychain", "Copyright (C) 2011-2015 Frank Osterfeld; 2018 François Revol.",
     "Modified BSD License (BSD 2-Clause)"},
    {"readerwriterqueue", "Copyright (c) 2013-2015, Cameron Desrochers. All rights reserved.",
     "Simplified BSD License (BSD 2-Clause)"},
    {"concurrentqueue", "Copyright (c) 2013-2016, Cameron Desrochers. All rights reserved.",
     "Simplified BSD License (BSD 2-Clause), or Boost Software License 1.0"},
}};

QString creditsText() {
    QStringList paragraphs;
    paragraphs << QStringLiteral("This program uses the following libraries, each under the licence named "
                                 "beside it.");
    for (const LibraryNotice& entry : kLibraryNotices) {
        paragraphs << QStringLiteral("%1\n%2\nLicence: %3")
                          .arg(QString::fromUtf8(entry.library), QString::fromUtf8(entry.notice),
                               QString::fromUtf8(entry.licence));
    }
    return paragraphs.join(QStringLiteral("\n\n"));
}

} // namespace

CreditsProvider::CreditsProvider() : credits_(creditsText()) {}
