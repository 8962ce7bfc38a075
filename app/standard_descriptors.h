#pragma once

namespace app {

// A standard descriptor closed at start would be taken by the first file or pipe the
// program opens (a circuit file, a picture, the record, the wake pipe), which would then
// be read as answers or written as output: each one found closed is opened on /dev/null
// before anything else is opened.
void openClosedStandardDescriptors();

}  // namespace app
