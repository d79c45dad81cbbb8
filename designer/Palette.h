#pragma once
// The classes that the control library's palette registration (Register) names.

#include "Registry.h"

#include <vector>

// Calls Register() on first use: the registry appends on every call, and a process
// registers the library's classes once.
const std::vector<RegisteredClass>& Palette();
