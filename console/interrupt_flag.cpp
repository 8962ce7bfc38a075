/*
 * Holds the one interrupt flag that every caller shares.
 */
#include "console/interrupt_flag.h"

namespace console {

InterruptFlag& programInterruptFlag() {
    static InterruptFlag flag;
    return flag;
}

}  // namespace console
