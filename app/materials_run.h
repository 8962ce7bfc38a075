#pragma once

#include "batch/materials_command.h"

namespace app {

// `materials`: lists the catalogue (and the file's own materials) on standard output,
// and draws their curves when asked. 0, or 2 refused (one line on standard error).
int runMaterials(const batch::MaterialsRequest& request);

}  // namespace app
