#pragma once

#include <optional>
#include <string>

class Segue;

// The diagnostic line that the root scene and the browser write for every segue they prepare:
//   segue with identifier Optional("authEmbed") triggered
//   segue with identifier nil triggered
class SegueLog {
public:
    // The line for a segue with this identifier, without the line break.
    static std::string lineForIdentifier(const std::optional<std::string>& identifier);
    // Writes the segue's line to standard output and flushes it.
    static void write(const Segue& segue);
};
