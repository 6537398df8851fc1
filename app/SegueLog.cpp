/*
 * Formats the line apart from printing it; a present but empty identifier gives Optional(""),
 * distinct from nil.
 */
#include "app/SegueLog.h"

#include "toolkit/Segue.h"

#include <iostream>

std::string SegueLog::lineForIdentifier(const std::optional<std::string>& identifier) {
    const std::string shown = identifier ? "Optional(\"" + *identifier + "\")" : "nil";
    return "segue with identifier " + shown + " triggered";
}

void SegueLog::write(const Segue& segue) {
    std::cout << lineForIdentifier(segue.identifier()) << std::endl;
}
