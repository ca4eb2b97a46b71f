// Checking a login's password against what config.json keeps for it.
#pragma once

#include <string>

// True when `stored` is a crypt(3) SHA-512 hash ("$6$salt$hash").
bool IsPasswordHash(const std::string& stored);

// True when `given` matches `stored`: through crypt(3) when `stored` is a
// hash, else as the same bytes. Both comparisons take the same time for
// every given text of one length, so timing tells nothing of the stored one.
bool CheckPassword(const std::string& stored, const std::string& given);

// Compares two byte strings in time that depends on their lengths only.
bool ConstantTimeEquals(const std::string& a, const std::string& b);
