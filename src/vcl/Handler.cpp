// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Handler.h"

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <typeinfo>

namespace vcl {

namespace {

QByteArray g_programName = "farbo2"; // for lines printed before the name is known

} // namespace

const QByteArray &programName()
{
    return g_programName;
}

void setProgramName(const QByteArray &name)
{
    g_programName = name;
}

QByteArray describeCurrentException()
{
    try {
        // Throws the current exception again so that the clauses below can sort it by type. With
        // no exception being handled, this would end the program.
        throw;
    } catch (const std::exception &e) {
        return e.what();
    } catch (...) {
        const std::type_info *type = abi::__cxa_current_exception_type();
        if (!type)
            return "unknown error";
        int status = 0;
        // The readable name is allocated with malloc, hence the free below. If it cannot be made,
        // the raw type name is used. `throw 5` gives "exception of type int".
        char *name = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
        const QByteArray described = "exception of type " + QByteArray(name ? name : type->name());
        std::free(name);
        return described;
    }
}

void reportException()
{
    // Line breaks become spaces, so each error stays on one line.
    std::fprintf(stderr, "%s: %s\n", g_programName.constData(),
        describeCurrentException().replace('\n', ' ').constData());
}

} // namespace vcl
