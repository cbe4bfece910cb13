#pragma once
// Stand-ins for functions other work provides; removed when that work lands.

#include <string>

namespace halcyra {

// The heading written as three-digit degrees followed by the degree sign.
std::string formatHeadingDegrees(float angle);

}  // namespace halcyra
