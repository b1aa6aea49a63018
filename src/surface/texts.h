/*
 * Defines the access hints as plain literals, marked so that Qt's translation tools collect them
 * while the lookup waits until run time.
 */
#pragma once
// The surface scan's texts for the displays (text/phrasebook.h).

#include "text/phrasebook.h"

namespace zodizede::surface {

inline constexpr const char* kAccessAsRoot = QT_TRANSLATE_NOOP(
    "zodizede::Texts", "a surface scan reads the device itself: run it as root (sudo zodizede-check ...)");
// AccessHint fills %s with the group's name, so a translation has to keep it.
inline constexpr const char* kAccessAsRootOrGroup =
    QT_TRANSLATE_NOOP("zodizede::Texts",
                      "a surface scan reads the device itself: run it as root (sudo zodizede-check ...), "
                      "or as a member of the group %s");

}  // namespace zodizede::surface
