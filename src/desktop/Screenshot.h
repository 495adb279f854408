#pragma once
// The picture the window is about to show, written as a PNG file.

#include <string>

namespace vantor {

// Reads the back buffer (`width` × `height` pixels) before it is shown; an error message or empty.
std::string WriteScreenshot(const std::string& path, int width, int height);

}  // namespace vantor
