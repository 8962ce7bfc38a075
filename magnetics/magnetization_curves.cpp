#include "magnetics/magnetization_curves.h"

namespace magnetics {

// Field strength in A/m at 0.1, 0.2, ... 2.5 T. An entry outside its material's range
// is 0 and is no field value: the evaluation never weighs it.

constexpr MagnetizationCurve IRON_STEEL_CURVE{
    70,   90,   100,  120,  140,   170,   220,   270,   320,   400,    500,    620,    850,
    1200, 2000, 3500, 6000, 10000, 16000, 25000, 40000, 75000, 130000, 210000, 300000,
};

constexpr MagnetizationCurve CAST_IRON_CURVE{
    200, 450, 800, 1300, 2000, 2800, 4000, 5500, 8000, 11000, 15000, 20000, 0,
    0,   0,   0,   0,    0,    0,    0,    0,    0,    0,     0,     0,
};

constexpr MagnetizationCurve PLAIN_SHEET_CURVE{
    45,   50,   60,   70,   90,   130,   170,   230,   330,   470,   630,    800,    1050,
    1350, 1800, 3100, 5200, 9000, 14800, 30000, 46000, 67000, 92000, 120000, 150000,
};

constexpr MagnetizationCurve SILICON_SHEET_CURVE{
    80,   100,  125,  145,   160,   180,   200,   250, 310, 400, 500, 700, 1200,
    2300, 4000, 7500, 14000, 24000, 37000, 51000, 0,   0,   0,   0,   0,
};

constexpr MagnetizationCurve ORIENTED_SHEET_CURVE{
    0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 58, 75, 88, 100, 140, 450, 1600, 0, 0, 0, 0, 0, 0, 0, 0,
};

const InductionAxis& inductionAxis() {
    return INDUCTION_AXIS;
}

}  // namespace magnetics
