/*
 * Stores what describes a transition; both controller pointers are borrowed and never deleted
 * here.
 */
#include "toolkit/Segue.h"

#include <utility>

Segue::Segue(std::optional<std::string> identifier, ViewController* source,
             ViewController* destination, Kind kind)
    : m_identifier(std::move(identifier)), m_source(source), m_destination(destination),
      m_kind(kind) {}
