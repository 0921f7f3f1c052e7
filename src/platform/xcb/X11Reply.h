// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <type_traits>

namespace platform::xcb {

// The reply to an xcb request, freed with it, or none. An error stays here: left to the
// connection, it would reach Qt as an event and be printed.
//   auto geometry = replyTo(xcb_get_geometry_reply, c, xcb_get_geometry(c, window));
template<typename ReplyFunction, typename Cookie>
auto replyTo(ReplyFunction replyFunction, xcb_connection_t *c, Cookie cookie)
{
    xcb_generic_error_t *error = nullptr;
    auto *reply = replyFunction(c, cookie, &error);
    std::free(error);
    return std::unique_ptr<std::remove_pointer_t<decltype(reply)>, decltype(&std::free)>(
        reply, &std::free);
}

} // namespace platform::xcb
