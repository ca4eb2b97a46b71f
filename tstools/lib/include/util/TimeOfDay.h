// The time of day as the tools print it at the start of each section line.
#pragma once

#include <chrono>
#include <string>

namespace util {

// "HH:MM:SS.nnnnnnnnn": hours, minutes and seconds of the UTC day with nine
// decimals of the second. Times before the epoch are folded into their day
// as well (floor, not truncation).
std::string TimeOfDay(std::chrono::system_clock::time_point t);

// TimeOfDay of the current time of the system clock.
std::string TimeOfDay();

}  // namespace util
